// Bytes the screen renderer sends along a scripted journey: the first full
// frame of the main menu, typing at its field and deleting again with
// Backspace, a footer written on row 25 and ENTER at an entry on row 25.
// Frames are taken the way the terminal console takes them: whenever the
// program waits for a key, and at the end.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/frame_console.h"
#include "bench/menu_frame.h"
#include "console/console.h"
#include "console/line_entry.h"
#include "console/memory_console.h"
#include "console/text_screen.h"
#include "terminal/screen_renderer.h"

namespace quadrell::bench {
namespace {

double Average(const std::vector<std::size_t>& values, std::size_t from, std::size_t count) {
  double sum = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    sum += static_cast<double>(values[i]);
  }
  return sum / static_cast<double>(count);
}

}  // namespace
}  // namespace quadrell::bench

int main() {
  using namespace quadrell;
  using namespace quadrell::bench;

  // Each frame rendered as the program waits for a key; the bytes of each.
  ScreenRenderer renderer;
  std::vector<std::size_t> sent;
  FrameConsole device([&renderer, &sent](const Frame& frame, int scrolls) {
    sent.push_back(renderer.Render(frame, scrolls).size());
  });
  TextScreen screen(device);
  Console console{device, screen};

  // The menu, then a selection typed and deleted again before ENTER.
  const std::string typed = "12345678";
  device.memory().Type(typed);
  for (std::size_t i = 0; i < typed.size(); ++i) {
    device.memory().Type(Key::Char(8));
  }
  device.memory().Type(Key::Char(13));
  MainMenu(console);
  // sent: [0] the first frame; [1..n] after each typed character; [n+1..2n]
  // after each Backspace.
  const std::size_t n = typed.size();

  // An 80-character footer on row 25 and its line end.
  screen.PlaceCursor(25, 1);
  screen.WriteLine(Padded(" Press <ENTER> to return to the main menu.", 80));
  device.Flush();
  const std::size_t footer = sent.back();

  // ENTER at an entry on row 25: the line end scrolls rows 1-24.
  screen.PlaceCursor(25, 1);
  device.memory().Type(Key::Char(13));
  LineEntry(console, " Press <ENTER> to return to the main menu.");
  device.Flush();
  const std::size_t enter = sent.back();

  const double typing = Average(sent, 1, n);
  const double deleting = Average(sent, 1 + n, n);
  std::printf("%-52s %10s %8s\n", "screen renderer, bytes sent", "bytes", "goal");
  std::printf("%-52s %10zu %8s\n", "first full frame (menu, prompt, cursor)", sent[0], "ncurses");
  std::printf("%-52s %10.2f %8s\n", "typing a character at the field (average)", typing, "");
  std::printf("%-52s %10.2f %8s\n", "Backspace at the end of the text (average)", deleting, "");
  std::printf("%-52s %10.2f %8s\n", "per key, typing and deleting (average)",
              (typing + deleting) / 2, "<= 2");
  std::printf("%-52s %10zu %8s\n", "80-character footer on row 25 and its line end", footer, "");
  std::printf("%-52s %10zu %8s\n", "ENTER at an entry on row 25", enter, "<= 64");
  return 0;
}
