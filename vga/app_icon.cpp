#include "vga/app_icon.h"

#include <algorithm>

#include "vga/text_palette.h"
#include "vga/vga_font.h"

namespace quadrell {
namespace {

constexpr std::uint32_t kCyan = kTextPalette[3];
constexpr std::uint32_t kBlue = kTextPalette[1];
constexpr std::uint32_t kYellow = kTextPalette[14];
constexpr std::uint32_t kWhite = kTextPalette[15];
constexpr std::uint32_t kBlack = kTextPalette[0];

struct Canvas {
  Picture& picture;
  void Fill(int x, int y, int width, int height, std::uint32_t colour) const {
    for (int line = y; line < y + height; ++line) {
      std::fill_n(&picture.pixels[line * picture.width + x], width, colour);
    }
  }
  // The outline of a rectangle, `thickness` dots wide.
  void Frame(int x, int y, int width, int height, int thickness, std::uint32_t colour) const {
    Fill(x, y, width, thickness, colour);
    Fill(x, y + height - thickness, width, thickness, colour);
    Fill(x, y, thickness, height, colour);
    Fill(x + width - thickness, y, thickness, height, colour);
  }
  void Glyph(std::uint8_t code, int x, int y, int scale, std::uint32_t colour) const {
    for (int line = 0; line < kGlyphHeight; ++line) {
      for (int dot = 0; dot < kGlyphWidth; ++dot) {
        if ((kVgaFont[code][line] & (0x80U >> dot)) != 0) {
          Fill(x + dot * scale, y + line * scale, scale, scale, colour);
        }
      }
    }
  }
};

}  // namespace

Picture DrawIcon(int size) {
  Picture icon{.width = size, .height = size, .pixels = {}};
  icon.pixels.assign(static_cast<std::size_t>(size) * size, kCyan);
  const Canvas canvas{icon};
  // Every measure in whole dots of this size.
  const int margin = std::max(1, size / 16);
  const int shadow = std::max(1, size / 16);
  const int line = std::max(1, size / 48);
  const int side = size - 2 * margin - shadow;
  canvas.Fill(margin + shadow, margin + shadow, side, side, kBlack);
  canvas.Fill(margin, margin, side, side, kBlue);
  // The double line of the title box where two lines and their gap fit
  // apart; a single line on the smallest sizes.
  canvas.Frame(margin, margin, side, side, line, kYellow);
  int inner = margin + line;
  if (size >= 32) {
    canvas.Frame(margin + 2 * line, margin + 2 * line, side - 4 * line, side - 4 * line, line,
                 kYellow);
    inner = margin + 3 * line;
  }
  const int room = side - 2 * (inner - margin);
  // The Q at the largest whole scale that leaves a dot of blue around it;
  // where not even scale 1 fits, two lines of text stand in for it.
  const int scale = (room - 2) / kGlyphHeight;
  if (scale >= 1) {
    const int x = inner + (room - kGlyphWidth * scale) / 2;
    const int y = inner + (room - kGlyphHeight * scale) / 2;
    canvas.Glyph('Q', x, y, scale, kWhite);
  } else {
    const int width = room - 2;
    canvas.Fill(inner + 1, inner + room / 3, width, 1, kWhite);
    canvas.Fill(inner + 1, inner + 2 * room / 3, width * 2 / 3, 1, kWhite);
  }
  return icon;
}

}  // namespace quadrell
