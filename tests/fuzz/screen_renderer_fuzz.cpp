// Random sequences of frames through the screen renderer into the test
// terminal: after every render the terminal shows exactly the wanted cells,
// cursor and cursor shape, it met nothing it does not understand (no raw
// control byte from a cell, no stray sequence), and rendering the same
// frame again sends nothing. The scroll count handed over may be wrong, and
// after an invalidation the terminal's contents are garbage: the picture
// must come out right all the same. The first byte picks what the terminal
// has, as an xterm entry without some of its strings (background colour
// erase, ECH, REP, region scroll, 24-bit colour, synchronized output, a way
// to turn autowrap off); the model takes an erase without background colour
// erase, and SU without region scroll, as errors. A blank is compared by
// its background, all it shows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "terminal/built_in_entry.h"
#include "terminal/screen_renderer.h"
#include "tests/support/models/vt_model.h"

namespace quadrell {
namespace {

using testing::VtModel;

class Input {
 public:
  Input(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  bool More() const { return at_ < size_; }
  std::uint8_t Byte() { return at_ < size_ ? bytes_[at_++] : 0; }
  int In(int first, int last) { return first + Byte() % (last - first + 1); }

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "FAILED: %s\n", what.c_str());
  std::abort();
}

void ScrollRows(Frame& frame, int count, std::uint8_t attribute) {
  for (int i = 0; i < count; ++i) {
    for (int row = 0; row + 1 < kScrollRegionLastRow; ++row) {
      frame.cells[row] = frame.cells[row + 1];
    }
    frame.cells[kScrollRegionLastRow - 1].fill(Cell{' ', attribute});
  }
}

void Check(const Frame& wanted, const VtModel& terminal, const std::string& sent) {
  if (!terminal.errors.empty()) {
    Fail("the terminal did not understand: " + terminal.errors.front());
  }
  if (terminal.synchronized) {
    Fail("a synchronized update was left open");
  }
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      Cell want = wanted.cells[row][column];
      want.code = want.code == 0 ? ' ' : want.code;  // code 0 shows as a blank
      Cell shown = terminal.cells[row][column];
      if (want.code == ' ') {
        // A blank shows its background only.
        want.attribute &= 0x70;
        shown.attribute &= 0x70;
      }
      if (shown != want) {
        Fail("the terminal shows another cell at (" + std::to_string(row + 1) + ", " +
             std::to_string(column + 1) + ") after " + std::to_string(sent.size()) + " bytes");
      }
    }
  }
  const bool visible = wanted.cursorShape != CursorShape::kHidden;
  if (terminal.cursorVisible != visible) {
    Fail("the cursor is shown or hidden against the frame");
  }
  if (!visible) {
    return;
  }
  if (terminal.row != std::clamp(wanted.cursorRow, 1, kScreenRows) ||
      terminal.column != std::clamp(wanted.cursorColumn, 1, kScreenColumns)) {
    Fail("the cursor stands elsewhere");
  }
  const int style = wanted.cursorShape == CursorShape::kUnderline ? 4 : 2;
  if (terminal.cursorStyle != style) {
    Fail("the cursor has the wrong shape");
  }
}

// What a terminal may hold after a resize or a resume: anything.
void Scramble(VtModel& terminal, Input& input) {
  const std::uint8_t seed = input.Byte();
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      terminal.cells[row][column] =
          Cell{static_cast<std::uint8_t>('!' + (row * 80 + column + seed) % 90),
               static_cast<std::uint8_t>(seed + row)};
    }
  }
  terminal.row = input.In(1, kScreenRows);
  terminal.column = input.In(1, kScreenColumns);
  terminal.attribute = input.Byte();
  terminal.foregroundSet = terminal.backgroundSet = input.Byte() % 2 == 0;
  terminal.cursorVisible = input.Byte() % 2 == 0;
  terminal.cursorStyle = input.In(0, 6);
}

}  // namespace
}  // namespace quadrell

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace quadrell;
  Input input(bytes, size);
  const std::uint8_t has = input.Byte();
  // An xterm's entry without what the byte leaves out.
  TerminfoEntry entry = BuiltInXtermEntry();
  const auto drop = [&entry](bool dropped, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (dropped) {
        entry.strings.erase(name);
        entry.flags.erase(name);
      }
    }
  };
  drop((has & 1) != 0, {"bce"});
  drop((has & 2) != 0, {"ech"});
  drop((has & 4) == 0, {"rep"});
  drop((has & 8) != 0, {"csr"});
  drop((has & 64) != 0, {"rmam", "smam", "xenl"});
  TerminalCapabilities capabilities =
      CapabilitiesOf(entry, {"xterm-256color", (has & 16) != 0 ? "truecolor" : "", "UTF-8"});
  capabilities.synchronizedOutput = (has & 32) == 0;
  ScreenRenderer renderer(capabilities);
  VtModel terminal;
  terminal.backgroundColourErase = capabilities.dialect.erasesInColour();
  terminal.scrollUpCommand = capabilities.dialect.scrollsRegion();
  // Autowrap stays on where the entry cannot turn it off.
  terminal.autowrap = capabilities.dialect.autowrapStays();
  terminal.lateWrap = capabilities.dialect.lateWrap();
  // The terminal the program starts on: colours set by no one yet.
  Frame frame;
  int scrolls = 0;
  int renders = 0;
  while (input.More() && renders < 64) {
    switch (input.Byte() % 8) {
      case 0:
      case 1: {  // a run of cells, as a text written at the cursor
        const int row = input.In(1, kScreenRows);
        int column = input.In(1, kScreenColumns);
        const int length = input.In(1, 90);
        const std::uint8_t attribute = input.Byte();
        const std::uint8_t first = input.Byte();
        const int stride = input.In(0, 3);
        for (int i = 0; i < length && column <= kScreenColumns; ++i, ++column) {
          frame.cells[row - 1][column - 1] =
              Cell{static_cast<std::uint8_t>(first + i * stride), attribute};
        }
        break;
      }
      case 2: {  // rows 1-24 scroll, as a line end on row 24 or 25
        const int count = input.In(1, 26);
        ScrollRows(frame, count, input.Byte());
        scrolls += count;
        break;
      }
      case 3: {  // whole rows blanked, as a clear
        const int first = input.In(1, kScreenRows);
        const int last = input.In(first, kScreenRows);
        const std::uint8_t attribute = input.Byte();
        for (int row = first; row <= last; ++row) {
          frame.cells[row - 1].fill(Cell{' ', attribute});
        }
        break;
      }
      case 4:
        frame.cursorRow = input.In(1, kScreenRows);
        frame.cursorColumn = input.In(1, kScreenColumns + 1);
        frame.cursorShape = static_cast<CursorShape>(input.In(0, 2));
        break;
      case 5:  // a scroll count that does not match the cells
        scrolls = input.In(0, 30);
        break;
      case 6:
        renderer.Invalidate();
        Scramble(terminal, input);
        [[fallthrough]];
      default: {
        const std::string sent = renderer.Render(frame, scrolls);
        scrolls = 0;
        ++renders;
        terminal.Feed(sent);
        Check(frame, terminal, sent);
        if (!renderer.Render(frame, 0).empty()) {
          Fail("rendering the same frame again sent bytes");
        }
        break;
      }
    }
  }
  return 0;
}
