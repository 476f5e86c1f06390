// A small program that drives the terminal console the way the calculator
// does, for the real-terminal tests and the latency figures.
//
//   console_driver screen   the test picture, then one entry; shows what was
//                           typed and ends with status 0
//   console_driver fatal    one entry, then the fatal stop (status 255)
//
// Both end a break typed at the entry with its ending (status 130).
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/fatal_stop.h"
#include "console/line_entry.h"
#include "console/text_screen.h"
#include "posix/terminal_run.h"

namespace quadrell {
namespace {

Text Codes(int first, int last) {
  Text text;
  for (int code = first; code <= last; ++code) {
    text += static_cast<char>(code);
  }
  return text;
}

Text Padded(std::string_view text, std::size_t width) {
  Text padded(text);
  padded.resize(width, ' ');
  return padded;
}

// Everything drawn before the footer moves up one row when the footer's
// line end scrolls rows 1-24.
void DrawPicture(TextScreen& screen) {
  screen.SetColours(0, 3);
  screen.ClearScreen();

  screen.SetColours(15, 1);
  screen.PlaceCursor(2, 1);
  screen.WriteLine(Padded("                            QUADRELL CONSOLE PICTURE", 80));

  screen.SetColours(14, 9);
  screen.PlaceCursor(4, 5);
  screen.WriteLine(RepeatChar(1, 201) + RepeatChar(38, 205) + RepeatChar(1, 187));
  screen.PlaceCursor(5, 5);
  screen.WriteLine(RepeatChar(1, 186) + Padded(" Box, shadow and colours", 38) +
                   RepeatChar(1, 186));
  screen.PlaceCursor(6, 5);
  screen.WriteLine(RepeatChar(1, 200) + RepeatChar(38, 205) + RepeatChar(1, 188));
  screen.SetColours(0, 0);
  screen.PlaceCursor(5, 45);
  screen.WriteLine(" ");
  screen.PlaceCursor(6, 45);
  screen.WriteLine(" ");
  screen.PlaceCursor(7, 6);
  screen.WriteLine(Text(40, ' '));

  screen.SetColours(0, 7);
  screen.PlaceCursor(9, 1);
  screen.WriteLine("Codes 1-31: " + Codes(1, 31) + " 127: " + Codes(127, 127) +
                   " 0: " + Text(1, '\0') + "|");
  screen.SetColours(15, 1);
  screen.PlaceCursor(10, 1);
  screen.WriteLine("128-175: " + Codes(128, 175));
  screen.SetColours(0, 7);
  screen.PlaceCursor(11, 1);
  screen.WriteLine("176-223: " + Codes(176, 223));
  screen.SetColours(7, 0);
  screen.PlaceCursor(12, 1);
  screen.WriteLine("224-255: " + Codes(224, 255) + " ~!@#$%^&*()_+{}|:\"<>?`-=[]\\;',./");

  // The palette: foregrounds 0-15 on black, backgrounds 0-7 under bright
  // white, then blinking yellow on blue and blinking black on grey.
  screen.PlaceCursor(14, 1);
  for (int foreground = 0; foreground < 16; ++foreground) {
    screen.SetColours(foreground, 0);
    screen.WriteText(Text(1, static_cast<char>('A' + foreground)));
  }
  for (int background = 0; background < 8; ++background) {
    screen.SetColours(15, background);
    screen.WriteText(Text(1, static_cast<char>('0' + background)));
  }
  screen.SetColours(16 + 14, 1);
  screen.WriteText("*");
  screen.SetColours(16 + 0, 7);
  screen.WriteText("*");

  screen.SetColours(15, 1);
  screen.PlaceCursor(25, 1);
  screen.WriteLine(Padded("  Footer on row 25: its line end scrolls rows 1-24", 80));
}

Text DecimalCodes(std::string_view text) {
  Text codes;
  for (const char c : text) {
    codes += (codes.empty() ? "" : " ") + std::to_string(static_cast<unsigned char>(c));
  }
  return codes;
}

int RunPicture(Console& console) {
  TextScreen& screen = console.screen;
  DrawPicture(screen);
  screen.SetColours(0, 7);
  screen.PlaceCursor(16, 1);
  screen.WriteText("Type here: ");
  screen.SetColours(15, 1);
  const Text typed = LineEntry(console, "");
  screen.SetColours(0, 7);
  screen.PlaceCursor(18, 1);
  screen.WriteLine("You typed: [" + typed + "]");
  screen.PlaceCursor(19, 1);
  screen.WriteLine("Codes: " + DecimalCodes(typed));
  return 0;
}

int RunFatal(Console& console) {
  TextScreen& screen = console.screen;
  screen.SetColours(0, 3);
  screen.ClearScreen();
  screen.SetColours(15, 1);
  screen.PlaceCursor(5, 1);
  LineEntry(console, "Value: ");
  throw FatalStop(kOverflow, "test value");
}

}  // namespace
}  // namespace quadrell

int main(int argc, char** argv) {
  using namespace quadrell;
  const std::string_view mode = argc > 1 ? argv[1] : "screen";
  return RunOnTerminal([mode](Console& console) {
    return mode == "fatal" ? RunFatal(console) : RunPicture(console);
  });
}
