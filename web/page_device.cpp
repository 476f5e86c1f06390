/*
 * Shows frames on a web page's canvas and turns the page's key events into the program's keys,
 * through small JavaScript functions that call Module.page. Present skips a frame that looks like
 * the one shown, and otherwise reuses or repaints the pixels kept for its blink phase. Wait
 * collects the events the page holds and pauses only when they yield no key.
 */
#include "web/page_device.h"

#include <emscripten.h>

#include <string>
#include <string_view>
#include <utility>

#include "console/cp437.h"
#include "console/utf8.h"
#include "web/page_keys.h"

namespace quadrell {
namespace {

// The page's side is web/page.js, reached through Module.page.
// clang-format off
EM_JS(void, PagePresent, (const std::uint8_t* rgba, int width, int height), {
  Module.page.present(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
});
// The C++ caller is suspended until the page's promise settles, which leaves the browser free to
// run meanwhile.
EM_ASYNC_JS(void, PageWait, (int milliseconds), {
  await Module.page.wait(milliseconds);
});
// One held event as "ctrl alt shift\tcode\tkey" in `buffer`; its length, or
// -1 when none is held.
EM_JS(int, PageNextEvent, (char* buffer, int size), {
  const event = Module.page.nextEvent();
  if (!event) return -1;
  const text = (event.ctrl ? "1" : "0") + (event.alt ? "1" : "0") + (event.shift ? "1" : "0") +
               "\t" + event.code + "\t" + event.key;
  if (lengthBytesUTF8(text) >= size) return 0;
  stringToUTF8(text, buffer, size);
  return lengthBytesUTF8(text);
});
// The glyphs the canvas shows, 25 lines of UTF-8, so that the page's tests
// read the screen as text.
EM_JS(void, PageGlyphs, (const char* text), {
  Module.page.glyphs = UTF8ToString(text);
});
EM_JS(void, PageDiscard, (), { Module.page.discard(); });
EM_JS(void, PageRing, (), { Module.page.ring(); });
// clang-format on

std::string GlyphText(const CellGrid& cells) {
  std::string text;
  for (const CellRow& row : cells) {
    for (const Cell& cell : row) {
      AppendUtf8(text, Cp437ToUnicode(cell.code));
    }
    text += '\n';
  }
  return text;
}

}  // namespace

std::optional<Stop> PageDevice::Present(const Frame& frame) {
  if (shown_ && PaintsAlike(frame, *shown_)) {
    return std::nullopt;
  }
  std::optional<Painted>& slot = byPhase_[static_cast<std::size_t>(PhaseSlot(frame.blink))];
  // Each blink phase keeps its own pixels, so a screen that only blinks is painted once per phase
  // and then just sent again. A slot left from an earlier screen fails the comparison and is
  // repainted.
  if (!slot || !PaintsAlike(frame, slot->frame)) {
    PaintFrame(frame, picture_);
    std::vector<std::uint8_t> rgba(picture_.pixels.size() * 4);
    for (std::size_t i = 0; i < picture_.pixels.size(); ++i) {
      const std::uint32_t pixel = picture_.pixels[i];
      // The canvas wants bytes in the order red, green, blue, alpha: 0x0000AA becomes 00 00 AA FF,
      // fully opaque.
      rgba[4 * i] = static_cast<std::uint8_t>(pixel >> 16);
      rgba[4 * i + 1] = static_cast<std::uint8_t>(pixel >> 8);
      rgba[4 * i + 2] = static_cast<std::uint8_t>(pixel);
      rgba[4 * i + 3] = 0xFF;
    }
    slot = Painted{.frame = frame, .rgba = std::move(rgba)};
  }
  PageGlyphs(GlyphText(frame.cells).c_str());
  PagePresent(slot->rgba.data(), kPictureWidth, kPictureHeight);
  shown_ = frame;
  return std::nullopt;
}

Input PageDevice::Wait(std::optional<std::chrono::milliseconds> timeout) {
  Input input;
  TakeEvents(input);
  if (input.keys.empty()) {
    // No timeout is passed as -1, so a negative one is raised to 0 to keep the two apart. The
    // events are taken just once afterwards, so the result may hold no keys.
    PageWait(timeout
                 ? static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, timeout->count()))
                 : -1);
    TakeEvents(input);
  }
  return input;
}

std::optional<Stop> PageDevice::Discard() {
  PageDiscard();
  return std::nullopt;
}

void PageDevice::Ring() {
  PageRing();
}

void PageDevice::TakeEvents(Input& input) {
  char buffer[256];
  // Only a negative length ends the loop. An event too long for the buffer comes back as 0 and is
  // dropped below, without holding up those after it.
  for (int length = PageNextEvent(buffer, sizeof buffer); length >= 0;
       length = PageNextEvent(buffer, sizeof buffer)) {
    const std::string_view text(buffer, static_cast<std::size_t>(length));
    // The three flags and their tab fill places 0 to 3, so the code starts at 4: in "010\tKeyA\ta"
    // the next tab is at 8, the code is the 4 characters before it and the key starts at 9.
    const std::size_t codeEnd = text.find('\t', 4);
    if (length < 4 || codeEnd == std::string_view::npos) {
      continue;
    }
    const KeyModifiers modifiers{
        .ctrl = text[0] == '1', .alt = text[1] == '1', .shift = text[2] == '1'};
    if (const auto key =
            KeyOfKeydown(text.substr(codeEnd + 1), text.substr(4, codeEnd - 4), modifiers)) {
      input.keys.push_back(*key);
    }
  }
}

}  // namespace quadrell
