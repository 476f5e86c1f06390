// A digest of every byte the screen renderer sends for many pseudo-random
// frame sequences (scrolls and lost screens among them), for each terminal
// named on the command line as its terminfo entry describes it. The same
// digests from two builds say that a change to the renderer left every
// byte it sends alone: for work on its speed, which must not change what
// any terminal receives.
//
//   render_digest xterm-256color linux vt100 ...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "posix/terminal_description.h"
#include "terminal/screen_renderer.h"
#include "terminal/terminal_capabilities.h"

namespace quadrell {
namespace {

constexpr int kSequences = 60;
constexpr int kFramesEach = 25;
// The colours of the program's screens and a few more; glyphs of every kind
// (letters, blanks, box lines, blocks, accented letters, code 0).
constexpr std::uint8_t kAttributes[] = {0x1F, 0x17, 0x3E, 0x30, 0x4F, 0x70, 0x07, 0x9E, 0x2A, 0x1E};
constexpr std::uint8_t kCodes[] = {'A',  'b',  'c',  'Q',  '1',  '.',  ' ',  ' ',  ' ',
                                   0xCD, 0xBA, 0xC9, 0xBB, 0xDB, 0xB0, 0x82, 0xF8, 0x00};

// The same numbers on every machine.
class Numbers {
 public:
  explicit Numbers(std::uint64_t seed) : state_(seed) {}
  int In(int first, int last) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return first + static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(last - first + 1));
  }
  template <typename T, std::size_t N>
  T Of(const T (&choices)[N]) {
    return choices[In(0, static_cast<int>(N) - 1)];
  }

 private:
  std::uint64_t state_;
};

// Spans of one glyph, of blanks, or of mixed glyphs, each in one colour;
// the cursor somewhere, in any shape.
void Change(Frame& frame, Numbers& numbers, int spans) {
  for (int i = 0; i < spans; ++i) {
    const int row = numbers.In(0, kScreenRows - 1);
    const int column = numbers.In(0, kScreenColumns - 1);
    const int length = numbers.In(1, 50);
    const std::uint8_t attribute = numbers.Of(kAttributes);
    const int kind = numbers.In(0, 3);
    const std::uint8_t code = numbers.Of(kCodes);
    for (int c = column; c < kScreenColumns && c < column + length; ++c) {
      const std::uint8_t shown = kind == 0 ? code : kind == 1 ? ' ' : numbers.Of(kCodes);
      frame.cells[row][c] = Cell{shown, attribute};
    }
  }
  frame.cursorRow = numbers.In(1, kScreenRows);
  frame.cursorColumn = numbers.In(1, kScreenColumns);
  frame.cursorShape = static_cast<CursorShape>(numbers.In(0, 2));
}

void ScrollUp(Frame& frame, int count, std::uint8_t background) {
  for (int i = 0; i < count; ++i) {
    for (int row = 0; row + 1 < kScrollRegionLastRow; ++row) {
      frame.cells[row] = frame.cells[row + 1];
    }
    frame.cells[kScrollRegionLastRow - 1].fill(Cell{' ', background});
  }
}

// FNV-1a over every byte sent.
struct Digest {
  std::uint64_t value = 1469598103934665603ULL;
  std::size_t bytes = 0;
  void Add(const std::string& sent) {
    for (const unsigned char c : sent) {
      value = (value ^ c) * 1099511628211ULL;
    }
    bytes += sent.size();
  }
};

Digest DigestOf(const TerminalCapabilities& capabilities) {
  Digest digest;
  for (int sequence = 0; sequence < kSequences; ++sequence) {
    ScreenRenderer renderer(capabilities);
    Numbers numbers(static_cast<std::uint64_t>(sequence) * 7919 + 17);
    Frame frame;
    const std::uint8_t background = numbers.Of(kAttributes);
    for (CellRow& row : frame.cells) {
      row.fill(Cell{' ', background});
    }
    Change(frame, numbers, numbers.In(5, 40));
    for (int step = 0; step < kFramesEach; ++step) {
      int scrolls = 0;
      if (numbers.In(0, 9) == 0) {
        scrolls = numbers.In(1, 3);
        ScrollUp(frame, scrolls, background);
      }
      if (numbers.In(0, 14) == 0) {
        renderer.Invalidate();
      }
      digest.Add(renderer.Render(frame, scrolls));
      Change(frame, numbers, numbers.In(0, 6));
    }
  }
  return digest;
}

}  // namespace
}  // namespace quadrell

int main(int argc, char** argv) {
  using namespace quadrell;
  if (argc < 2) {
    std::fprintf(stderr, "usage: render_digest TERM...\n");
    return 2;
  }
  // UTF-8, as a terminal of today is run.
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    setenv("TERM", argv[i], 1);
    std::string problem;
    const std::optional<TerminalDescription> description = ReadTerminalDescription(problem);
    if (!description) {
      std::printf("%-24s %s\n", argv[i], problem.c_str());
      status = 1;
      continue;
    }
    const Digest digest = DigestOf(CapabilitiesOf(description->entry, description->environment));
    std::printf("%-24s %10zu bytes  %016llx\n", argv[i], digest.bytes,
                static_cast<unsigned long long>(digest.value));
  }
  return status;
}
