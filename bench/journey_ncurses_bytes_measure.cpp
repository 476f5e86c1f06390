// Bytes written over a whole scripted journey of about 60 keys (every kind
// of screen, refusals, the menu request, editing keys), by our renderer with
// 16 colours and with 24-bit colour, and by ncurses painting the same
// sequence of screens on xterm-256color (its doupdate works out the
// differences). Frames are taken as the terminal console takes them:
// whenever the program waits for a key, and at the end.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/frame_console.h"
#include "bench/ncurses_peer.h"
#include "console/console.h"
#include "console/text_screen.h"
#include "shell/program.h"
#include "terminal/built_in_entry.h"
#include "terminal/screen_renderer.h"

namespace quadrell::bench {
namespace {

struct Shown {
  Frame frame;
  int scrolls;
};

constexpr Key Ext(ExtendedKey key) {
  return Key::Extended(key);
}

void TypeJourney(MemoryConsole& keys) {
  const auto text = [&keys](std::string_view typed) {
    for (const char c : typed) {
      keys.Type(Key::Char(static_cast<std::uint8_t>(c == '\n' ? 13 : c)));
    }
  };
  text("\n");      // the title screen
  text("9\nx\n");  // a refused selection
  text("1\n12");   // PEAK from RMS, with the editing keys
  for (const Key key :
       {Ext(ExtendedKey::kLeft), Ext(ExtendedKey::kInsert), Key::Char('3'), Ext(ExtendedKey::kHome),
        Ext(ExtendedKey::kDelete), Ext(ExtendedKey::kEnd), Key::Char(8), Key::Char('0'),
        Ext(ExtendedKey::kCtrlLeft), Ext(ExtendedKey::kCtrlRight)}) {
    keys.Type(key);
  }
  text("\nm\n");                // the result, then the menu request
  text("5\n100\ny\nm\n");       // DC average from PEAK, with the question
  text("7\n60\n2\n-3\n\nm\n");  // the ripple frequency, with a refusal
  text("3\n-5\n\nm\n");         // RMS from PEAK, a refused value, the menu request
  text("abc\n\n");              // a refused selection
  text("8\n");                  // the end
}

std::size_t OurBytes(const std::vector<Shown>& frames, bool trueColour) {
  // xterm-256color: bce, ech, rep, csr and indn
  TerminalCapabilities xterm = CapabilitiesOf(
      BuiltInXtermEntry(), {"xterm-256color", trueColour ? "truecolor" : "", "UTF-8"});
  xterm.synchronizedOutput = false;
  ScreenRenderer renderer(xterm);
  std::size_t total = 0;
  for (const Shown& shown : frames) {
    total += renderer.Render(shown.frame, shown.scrolls).size();
  }
  return total;
}

// -1 when ncurses cannot be set up here.
long NcursesBytes(const std::vector<Shown>& frames) {
  std::FILE* output = std::tmpfile();
  std::FILE* input = std::fopen("/dev/null", "r");
  SCREEN* terminal = output && input ? OpenPeer(output, input) : nullptr;
  if (terminal == nullptr) {
    return -1;
  }
  const long setUp = BytesWritten(output);
  for (const Shown& shown : frames) {
    for (int row = 0; row < kScreenRows; ++row) {
      for (int column = 0; column < kScreenColumns; ++column) {
        const cchar_t cell = CellOf(shown.frame.cells[row][column]);
        mvwadd_wch(stdscr, row, column, &cell);
      }
    }
    const bool hidden = shown.frame.cursorShape == CursorShape::kHidden;
    curs_set(hidden ? 0 : 1);
    move(shown.frame.cursorRow - 1, shown.frame.cursorColumn - 1);
    refresh();
  }
  const long theirs = BytesWritten(output) - setUp;
  ClosePeer(terminal, output, input);
  return theirs;
}

}  // namespace
}  // namespace quadrell::bench

int main() {
  using namespace quadrell;
  using namespace quadrell::bench;

  std::vector<Shown> frames;
  FrameConsole device([&frames](const Frame& frame, int scrolls) {
    frames.push_back(Shown{frame, scrolls});
  });
  TextScreen screen(device);
  Console console{device, screen};
  TypeJourney(device.memory());
  try {
    RunProgram(console);
  } catch (const std::exception& stopped) {
    std::fprintf(stderr, "the journey stopped early: %s\n", stopped.what());
  }
  device.Flush();
  const int keys = device.keysRead();
  const std::size_t ours16 = OurBytes(frames, false);
  const std::size_t ours24 = OurBytes(frames, true);
  const long theirs = NcursesBytes(frames);

  std::printf("%-52s %10s %8s\n", "whole journey, bytes written", "bytes", "per key");
  std::printf("%-52s %10d\n", "keys", keys);
  std::printf("%-52s %10zu %8.1f\n", "our renderer, 16 colours", ours16,
              static_cast<double>(ours16) / keys);
  std::printf("%-52s %10zu %8.1f\n", "our renderer, 24-bit standard palette", ours24,
              static_cast<double>(ours24) / keys);
  if (theirs < 0) {
    std::printf("%-52s %10s\n", "ncurses (xterm-256color)", "n/a");
    return 0;
  }
  std::printf("%-52s %10ld %8.1f\n", "ncurses (xterm-256color, 16 colours)", theirs,
              static_cast<double>(theirs) / keys);
  std::printf("%-52s %10.2f %8s\n", "ours / ncurses, 16 colours",
              static_cast<double>(ours16) / static_cast<double>(theirs), "<= 0.6");
  std::printf("%-52s %10.2f\n", "ours (24-bit) / ncurses (16 colours)",
              static_cast<double>(ours24) / static_cast<double>(theirs));
  return 0;
}
