// A tiny terminal for tests: it understands exactly the control sequences
// the screen renderer sends from the xterm, screen and Linux console entries
// (and nothing else), and keeps the cells, colours and cursor they leave. Anything it does not know
// is recorded as an error, so a test can both check what the terminal ends up showing and that no
// stray byte reached it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_device.h"

namespace quadrell::testing {

class VtModel {
 public:
  // Interprets `bytes`; UTF-8 may be split across calls.
  void Feed(std::string_view bytes);

  CellGrid cells{};
  int row = 1;
  int column = 1;
  std::uint8_t attribute = 0x07;
  // False from SGR 0 until a colour is set: cells would get the terminal's
  // own default colours, whatever those are.
  bool foregroundSet = false;
  // SGR 1, shown as the bright half of the foreground, as terminals of 8
  // colours show it.
  bool bold = false;
  bool backgroundSet = false;
  bool cursorVisible = true;
  int cursorStyle = 0;  // the last DECSCUSR parameter
  int linuxCursor = 0;  // the last CSI ? n c parameter (Linux console)
  int regionTop = 1;
  int regionBottom = kScreenRows;
  bool synchronized = false;
  // How the terminal is set up: whether erases take the colours in force
  // (otherwise any erase is an error), and whether it is an 8-bit terminal
  // in ISO-8859-1 (bytes 0x80-0x9F are then control codes, and errors).
  bool backgroundColourErase = true;
  bool eightBit = false;
  bool scrollUpCommand = true;  // SU is known (not on the Linux console)
  bool lineDrawing = false;     // the line-drawing set is in use
  // Autowrap (DECAWM, on until the program turns it off) and, where it is
  // on, whether a write in the last column waits there for the next glyph
  // (xenl) or moves on at once, scrolling at the bottom-right cell.
  bool autowrap = false;
  bool lateWrap = true;
  bool insertMode = false;  // IRM
  bool wrapPending = false;
  // What the model did not understand, one entry each, escaped.
  std::vector<std::string> errors;

 private:
  void FeedEscape();
  void FeedUtf8();
  void Print(char32_t codePoint);
  void Control(unsigned char byte);
  void Sequence(std::string_view parameters, char final);
  void InsertBlanks(int count);
  bool CursorSequence(std::string_view parameters, char final, const std::string& whole);
  bool Move(const std::vector<int>& n, char final);
  bool SetRegion(const std::vector<int>& n);
  void ScrollRegionUp(int count);
  void RequireColours();
  void Reject(std::string_view what);
  bool Colour(const std::vector<int>& n, std::size_t& i);
  void Erase(int line, int first, int last);
  void SetColours(const std::vector<int>& n, const std::string& whole);

  std::string pending_;                      // an unfinished escape sequence or UTF-8 character
  std::optional<std::uint8_t> lastPrinted_;  // what REP repeats
};

}  // namespace quadrell::testing
