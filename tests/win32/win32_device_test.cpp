// The Windows console device on a real console: a screen buffer of its own
// (not the one shown, so that the test's output stays apart), read back with
// the console API, and keys written into the console's input.
#include "win32/windows_console.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "console/cp437.h"
#include "win32/console_cells.h"

namespace quadrell {
namespace {

constexpr Key C(std::uint8_t code) {
  return Key::Char(code);
}
constexpr Key kBreak = Key::Extended(ExtendedKey::kBreak);

HANDLE OpenConsole(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

INPUT_RECORD KeyRecord(WORD virtualKey, wchar_t character, DWORD state, BOOL down = TRUE) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  record.Event.KeyEvent.dwControlKeyState = state;
  return record;
}

class WindowsConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    in_ = OpenConsole(L"CONIN$");
    ASSERT_NE(in_, INVALID_HANDLE_VALUE) << "needs a console (run through run_in_console.sh)";
    out_ =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    ASSERT_NE(out_, INVALID_HANDLE_VALUE);
    Resize(kScreenColumns, kScreenRows);
    FlushConsoleInputBuffer(in_);
  }
  void TearDown() override {
    CloseHandle(out_);
    CloseHandle(in_);
  }

  void Resize(int columns, int rows) {
    const SMALL_RECT small{0, 0, 0, 0};
    SetConsoleWindowInfo(out_, TRUE, &small);
    ASSERT_TRUE(SetConsoleScreenBufferSize(
        out_, COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)}));
    const SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    ASSERT_TRUE(SetConsoleWindowInfo(out_, TRUE, &window));
  }

  // The console's cell at a row and column of the screen, from 1.
  CHAR_INFO Read(int row, int column) {
    CHAR_INFO cell{};
    SMALL_RECT region{static_cast<SHORT>(column - 1), static_cast<SHORT>(row - 1),
                      static_cast<SHORT>(column - 1), static_cast<SHORT>(row - 1)};
    EXPECT_TRUE(ReadConsoleOutputW(out_, &cell, COORD{1, 1}, COORD{0, 0}, &region));
    return cell;
  }

  std::wstring ReadRow(int row, int columns) {
    std::wstring text;
    for (int column = 1; column <= columns; ++column) {
      text += Read(row, column).Char.UnicodeChar;
    }
    return text;
  }

  void Send(const std::vector<INPUT_RECORD>& records) {
    DWORD written = 0;
    ASSERT_TRUE(
        WriteConsoleInputW(in_, records.data(), static_cast<DWORD>(records.size()), &written));
  }

  CONSOLE_SCREEN_BUFFER_INFO Info() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    EXPECT_TRUE(GetConsoleScreenBufferInfo(out_, &info));
    return info;
  }

  HANDLE in_ = INVALID_HANDLE_VALUE;
  HANDLE out_ = INVALID_HANDLE_VALUE;
  std::vector<int> ended_;
  ControlEvents::EndProcess recordEnd_ = [this](int status) { ended_.push_back(status); };
};

// Every code with an attribute of its own: the glyph comes back as the
// program's table has it, the attribute as written but for the blink bit,
// which the console would show as a bright background.
TEST_F(WindowsConsoleTest, EveryCodeAndAttributeReadsBackAsWritten) {
  WindowsConsole device(in_, out_, recordEnd_);
  for (int code = 0; code < 256; ++code) {
    const auto attribute = static_cast<std::uint8_t>(255 - code);
    device.PutCell(1 + code / kScreenColumns, 1 + code % kScreenColumns,
                   Cell{static_cast<std::uint8_t>(code), attribute});
  }
  device.Flush();
  for (int code = 0; code < 256; ++code) {
    const CHAR_INFO cell = Read(1 + code / kScreenColumns, 1 + code % kScreenColumns);
    EXPECT_EQ(cell.Char.UnicodeChar, static_cast<WCHAR>(Cp437ToUnicode(code))) << code;
    EXPECT_EQ(cell.Attributes, (255 - code) & 0x7F) << code;
  }
}

TEST_F(WindowsConsoleTest, ScrollAndFillReachTheConsoleAtTheNextWait) {
  WindowsConsole device(in_, out_, recordEnd_);
  device.FillRows(1, 25, 0x30);
  device.PutCell(2, 1, Cell{'A', 0x1F});
  device.PutCell(25, 80, Cell{'Z', 0x1E});
  device.ScrollUp(0x1F);
  EXPECT_EQ(Read(1, 1).Char.UnicodeChar, L' ') << "nothing before the wait";
  device.Flush();
  EXPECT_EQ(Read(1, 1).Char.UnicodeChar, L'A');
  EXPECT_EQ(Read(1, 1).Attributes, 0x1F);
  EXPECT_EQ(Read(24, 40).Attributes, 0x1F);
  EXPECT_EQ(Read(23, 40).Attributes, 0x30);
  EXPECT_EQ(Read(25, 80).Char.UnicodeChar, L'Z');
}

TEST_F(WindowsConsoleTest, TheCursorsShapeIsItsSize) {
  WindowsConsole device(in_, out_, recordEnd_);
  struct Shape {
    CursorShape shape;
    BOOL visible;
    DWORD size;
  };
  for (const Shape& s :
       {Shape{CursorShape::kUnderline, TRUE, 12}, Shape{CursorShape::kHalfBlock, TRUE, 50},
        Shape{CursorShape::kHidden, FALSE, 0}}) {
    device.SetCursor(25, 80, s.shape);
    device.Flush();
    CONSOLE_CURSOR_INFO info{};
    ASSERT_TRUE(GetConsoleCursorInfo(out_, &info));
    EXPECT_EQ(info.bVisible, s.visible) << static_cast<int>(s.shape);
    if (s.visible) {
      EXPECT_EQ(info.dwSize, s.size) << static_cast<int>(s.shape);
    }
    EXPECT_EQ(Info().dwCursorPosition.X, 79);
    EXPECT_EQ(Info().dwCursorPosition.Y, 24);
  }
}

// The bell goes out as the console's BEL, which rings without printing or
// moving the cursor (wine's console on a terminal does not pass it on).
TEST_F(WindowsConsoleTest, TheBellLeavesTheScreenAndTheCursorAsTheyAre) {
  WindowsConsole device(in_, out_, recordEnd_);
  device.PutCell(7, 9, Cell{'k', 0x30});
  device.SetCursor(7, 9, CursorShape::kUnderline);
  device.Bell();
  device.Flush();
  EXPECT_EQ(Read(7, 9).Char.UnicodeChar, L'k');
  EXPECT_EQ(Read(7, 9).Attributes, 0x30);
  EXPECT_EQ(Info().dwCursorPosition.X, 8);
  EXPECT_EQ(Info().dwCursorPosition.Y, 6);
}

// Blinking is the device's own: while it waits, a blinking cell shows its
// foreground in turn with its background's colour, and bit 7 never reaches
// the console.
TEST_F(WindowsConsoleTest, BlinkingCellsAreShownAndHiddenWhileTheDeviceWaits) {
  WindowsConsole device(in_, out_, recordEnd_);
  device.PutCell(5, 5, Cell{'B', 0x80 | 0x1E});
  device.PutCell(5, 6, Cell{'s', 0x1E});
  std::set<WORD> seen;
  for (int look = 0; look < 12; ++look) {
    device.WaitBriefly(kBlinkPhase / 3);
    seen.insert(Read(5, 5).Attributes);
    EXPECT_EQ(Read(5, 6).Attributes, 0x1E) << "a steady cell stays";
  }
  EXPECT_EQ(seen, (std::set<WORD>{0x1E, 0x11}));
  EXPECT_EQ(Read(5, 5).Char.UnicodeChar, L'B');
}

TEST(ShownCells, TheDarkPhaseGivesTheForegroundTheBackgroundsColour) {
  EXPECT_EQ(Shown(Cell{'x', 0x9E}, false), (Cell{'x', 0x1E}));
  EXPECT_EQ(Shown(Cell{'x', 0x9E}, true), (Cell{'x', 0x11}));
  EXPECT_EQ(Shown(Cell{'x', 0xF0}, true), (Cell{'x', 0x77}));
  EXPECT_EQ(Shown(Cell{'x', 0x1E}, true), (Cell{'x', 0x1E}));
}

// The console's own modes, cursor and attributes after the program, with
// the window as it was.
TEST_F(WindowsConsoleTest, TheConsoleIsGivenBackAsItWas) {
  SetConsoleTextAttribute(out_, 0x4E);
  const CONSOLE_CURSOR_INFO ownCursor{25, TRUE};
  SetConsoleCursorInfo(out_, &ownCursor);
  DWORD inMode = 0;
  GetConsoleMode(in_, &inMode);
  DWORD outMode = 0;
  GetConsoleMode(out_, &outMode);
  const SMALL_RECT window = Info().srWindow;
  {
    WindowsConsole device(in_, out_, recordEnd_);
    DWORD mode = 0;
    GetConsoleMode(in_, &mode);
    EXPECT_EQ(mode & (ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u);
    EXPECT_NE(mode & ENABLE_WINDOW_INPUT, 0u);
    device.SetCursor(3, 4, CursorShape::kHalfBlock);
    device.Flush();
  }
  EXPECT_EQ(Info().wAttributes, 0x4E);
  CONSOLE_CURSOR_INFO cursor{};
  GetConsoleCursorInfo(out_, &cursor);
  EXPECT_EQ(cursor.dwSize, 25u);
  EXPECT_EQ(cursor.bVisible, TRUE);
  EXPECT_EQ(Info().dwCursorPosition.X, 3) << "the cursor stays where the program left it";
  EXPECT_EQ(Info().dwCursorPosition.Y, 2);
  DWORD mode = 0;
  GetConsoleMode(in_, &mode);
  EXPECT_EQ(mode, inMode);
  GetConsoleMode(out_, &mode);
  EXPECT_EQ(mode, outMode);
  const SMALL_RECT after = Info().srWindow;
  EXPECT_EQ(after.Right - after.Left, window.Right - window.Left);
  EXPECT_EQ(after.Bottom - after.Top, window.Bottom - window.Top);
}

// The console's colour table, set to the program's own colours; false when
// the console keeps none (wine's console on a terminal draws the attribute
// colours in the terminal's own palette).
bool SetOwnColourTable(HANDLE out, std::array<COLORREF, 16>& own) {
  for (std::size_t i = 0; i < own.size(); ++i) {
    own[i] = RGB(i, 2 * i, 3 * i);
  }
  return WriteColourTable(out, own) && ReadColourTable(out) == own;
}

TEST_F(WindowsConsoleTest, TheStandardPaletteWhileTheProgramRunsAndTheOwnOneAfter) {
  std::array<COLORREF, 16> own{};
  if (!SetOwnColourTable(out_, own)) {
    GTEST_SKIP() << "this console keeps no colour table";
  }
  const SMALL_RECT window = Info().srWindow;
  {
    WindowsConsole device(in_, out_, recordEnd_);
    EXPECT_EQ(ReadColourTable(out_), StandardColourTable());
  }
  EXPECT_EQ(ReadColourTable(out_), own);
  const SMALL_RECT after = Info().srWindow;
  EXPECT_EQ(after.Right - after.Left, window.Right - window.Left);
  EXPECT_EQ(after.Bottom - after.Top, window.Bottom - window.Top);
}

TEST_F(WindowsConsoleTest, KeysAreKeyDownEventsOnly) {
  WindowsConsole device(in_, out_, recordEnd_);
  Send({KeyRecord('A', L'a', 0, FALSE), KeyRecord(VK_SHIFT, 0, SHIFT_PRESSED)});
  EXPECT_FALSE(device.KeyWaiting()) << "a release and a lone Shift are no keys";
  Send({KeyRecord('A', L'a', 0), KeyRecord('A', L'a', 0, FALSE), KeyRecord(VK_LEFT, 0, 0),
        KeyRecord(VK_RETURN, L'\r', 0)});
  EXPECT_TRUE(device.KeyWaiting());
  EXPECT_EQ(device.ReadKey(), C('a'));
  EXPECT_EQ(device.ReadKey(), Key::Extended(ExtendedKey::kLeft));
  EXPECT_TRUE(device.KeyWaiting());
  device.DiscardKeys();
  EXPECT_FALSE(device.KeyWaiting());
  INPUT_RECORD held = KeyRecord('X', L'x', 0);
  held.Event.KeyEvent.wRepeatCount = 3;
  Send({held});
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(device.ReadKey(), C('x')) << "a key held down repeats";
  }
}

// Ctrl-Break comes as a key event, as a control event or as both: one press
// is one break.
TEST_F(WindowsConsoleTest, CtrlBreakIsOneBreakHoweverItComes) {
  WindowsConsole device(in_, out_, recordEnd_);
  EXPECT_TRUE(device.controlEvents().Handle(CTRL_BREAK_EVENT));
  Send({KeyRecord(VK_CANCEL, 3, LEFT_CTRL_PRESSED), KeyRecord('1', L'1', 0)});
  EXPECT_EQ(device.ReadKey(), kBreak);
  EXPECT_EQ(device.ReadKey(), C('1'));
  Send({KeyRecord(VK_CANCEL, 3, LEFT_CTRL_PRESSED)});
  EXPECT_EQ(device.ReadKey(), kBreak);
  EXPECT_TRUE(device.controlEvents().Handle(CTRL_BREAK_EVENT));
  Send({KeyRecord('2', L'2', 0)});
  EXPECT_EQ(device.ReadKey(), C('2'));
  EXPECT_TRUE(device.controlEvents().Handle(CTRL_BREAK_EVENT));
  EXPECT_TRUE(device.KeyWaiting());
  EXPECT_EQ(device.ReadKey(), kBreak) << "a control event alone";
  EXPECT_TRUE(ended_.empty());
}

TEST_F(WindowsConsoleTest, ClosingTheWindowGivesTheConsoleBackAndEnds) {
  DWORD own = 0;
  GetConsoleMode(in_, &own);
  struct Ending {
    DWORD event;
    int status;
  };
  for (const Ending& e : {Ending{CTRL_CLOSE_EVENT, 129}, Ending{CTRL_LOGOFF_EVENT, 143},
                          Ending{CTRL_SHUTDOWN_EVENT, 143}}) {
    ended_.clear();
    WindowsConsole device(in_, out_, recordEnd_);
    DWORD mode = 0;
    GetConsoleMode(in_, &mode);
    ASSERT_NE(mode, own);
    EXPECT_TRUE(device.controlEvents().Handle(e.event));
    EXPECT_EQ(ended_, std::vector<int>{e.status}) << e.event;
    GetConsoleMode(in_, &mode);
    EXPECT_EQ(mode, own) << "given back before the end, " << e.event;
  }
}

TEST_F(WindowsConsoleTest, ASmallWindowShowsTheNoticeUntilItHoldsTheScreen) {
  Resize(60, 20);
  WindowsConsole device(in_, out_, recordEnd_);
  device.FillRows(1, 25, 0x1F);
  device.PutCell(1, 1, Cell{'Q', 0x1F});
  device.Flush();
  const std::vector<std::string> notice = SizeNoticeLines(ConsoleSize{60, 20});
  ASSERT_FALSE(notice.empty());
  for (std::size_t row = 0; row < notice.size(); ++row) {
    const std::string& line = notice[row];
    EXPECT_EQ(ReadRow(static_cast<int>(row) + 1, static_cast<int>(line.size())),
              std::wstring(line.begin(), line.end()));
  }
  EXPECT_EQ(Read(static_cast<int>(notice.size()) + 1, 1).Attributes, 0x07);
  Resize(80, 25);
  INPUT_RECORD resized{};
  resized.EventType = WINDOW_BUFFER_SIZE_EVENT;
  resized.Event.WindowBufferSizeEvent.dwSize = COORD{80, 25};
  Send({resized, KeyRecord(VK_RETURN, L'\r', 0)});
  EXPECT_EQ(device.ReadKey(), C(13));
  EXPECT_EQ(Read(1, 1).Char.UnicodeChar, L'Q');
  EXPECT_EQ(Read(25, 80).Attributes, 0x1F);
}

// Standard input that is a pipe: its bytes are the keys, its end ends the
// run with status 1, and the endings leave out their wait.
TEST_F(WindowsConsoleTest, APipedKeyboardGivesItsBytesThenEnds) {
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  DWORD written = 0;
  WriteFile(writeEnd, "8\r\n", 3, &written, nullptr);
  CloseHandle(writeEnd);
  {
    WindowsConsole device(readEnd, out_, recordEnd_);
    EXPECT_FALSE(device.IsInteractive());
    EXPECT_EQ(device.ReadKey(), C('8'));
    EXPECT_EQ(device.ReadKey(), C(13));
    try {
      device.ReadKey();
      ADD_FAILURE() << "the end of the input ends the run";
    } catch (const DeviceStop& stop) {
      EXPECT_EQ(stop.status(), 1);
    }
  }
  CloseHandle(readEnd);
}

}  // namespace
}  // namespace quadrell
