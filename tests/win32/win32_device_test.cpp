// The Windows console device on a real console: a screen buffer of its own
// (not the one shown, so that the test's output stays apart), read back with
// the console API, and keys written into the console's input. Most cases
// drive it through the console over it (DeviceConsole), as the program
// does; the rest call its operations directly.
#include "win32/win32_device.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/device_console.h"
#include "console/endings.h"
#include "win32/console_cells.h"

namespace quadrell {
namespace {

using std::chrono::milliseconds;

constexpr Key C(std::uint8_t code) {
  return Key::Char(code);
}
constexpr Key kBreak = Key::Extended(ExtendedKey::kBreak);
// Half a blink period of the text mode: 16 frames of 70 Hz.
constexpr milliseconds kBlinkHalf{229};

HANDLE OpenConsole(const wchar_t* name, DWORD access = GENERIC_READ | GENERIC_WRITE) {
  return CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                     nullptr);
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

// The ending a read of the console ends with; none when a key came.
std::optional<DeviceStop> EndingOfRead(DeviceConsole& console) {
  try {
    console.ReadKey();
  } catch (const DeviceStop& stop) {
    return stop;
  }
  return std::nullopt;
}

// A pipe with `bytes` in it; its writing end stays open unless `close`.
struct Pipe {
  explicit Pipe(std::string_view bytes, bool close = true) {
    CreatePipe(&read, &write, nullptr, 0);
    DWORD written = 0;
    WriteFile(write, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    if (close) {
      CloseHandle(write);
      write = nullptr;
    }
  }
  ~Pipe() {
    CloseHandle(read);
    if (write != nullptr) {
      CloseHandle(write);
    }
  }
  HANDLE read = nullptr;
  HANDLE write = nullptr;
};

class Win32DeviceTest : public ::testing::Test {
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

  // The buffer and the window of that size, or a longer buffer than the
  // window when `bufferRows` says so.
  void Resize(int columns, int rows, int bufferColumns = 0, int bufferRows = 0) {
    const SMALL_RECT small{0, 0, 0, 0};
    SetConsoleWindowInfo(out_, TRUE, &small);
    ASSERT_TRUE(
        SetConsoleScreenBufferSize(out_, COORD{static_cast<SHORT>(std::max(columns, bufferColumns)),
                                               static_cast<SHORT>(std::max(rows, bufferRows))}));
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
};

// Every code with an attribute of its own: the glyph comes back as the
// program's table has it, the attribute as written but for the blink bit,
// which the console would show as a bright background.
TEST_F(Win32DeviceTest, EveryCodeAndAttributeReadsBackAsWritten) {
  Win32Device device(in_, out_);
  DeviceConsole console(device);
  for (int code = 0; code < 256; ++code) {
    const auto attribute = static_cast<std::uint8_t>(255 - code);
    console.PutCell(1 + code / kScreenColumns, 1 + code % kScreenColumns,
                    Cell{static_cast<std::uint8_t>(code), attribute});
  }
  console.Flush();
  for (int code = 0; code < 256; ++code) {
    const CHAR_INFO cell = Read(1 + code / kScreenColumns, 1 + code % kScreenColumns);
    EXPECT_EQ(cell.Char.UnicodeChar, static_cast<WCHAR>(Cp437ToUnicode(code))) << code;
    EXPECT_EQ(cell.Attributes, (255 - code) & 0x7F) << code;
  }
}

TEST_F(Win32DeviceTest, ScrollAndFillReachTheConsoleAtTheNextWait) {
  Win32Device device(in_, out_);
  DeviceConsole console(device);
  console.FillRows(1, 25, 0x30);
  console.PutCell(2, 1, Cell{'A', 0x1F});
  console.PutCell(25, 80, Cell{'Z', 0x1E});
  console.ScrollUp(0x1F);
  EXPECT_EQ(Read(1, 1).Char.UnicodeChar, L' ') << "nothing before the wait";
  console.Flush();
  EXPECT_EQ(Read(1, 1).Char.UnicodeChar, L'A');
  EXPECT_EQ(Read(1, 1).Attributes, 0x1F);
  EXPECT_EQ(Read(24, 40).Attributes, 0x1F);
  EXPECT_EQ(Read(23, 40).Attributes, 0x30);
  EXPECT_EQ(Read(25, 80).Char.UnicodeChar, L'Z');
}

TEST_F(Win32DeviceTest, TheCursorsShapeIsItsSize) {
  Win32Device device(in_, out_);
  DeviceConsole console(device);
  struct Shape {
    CursorShape shape;
    BOOL visible;
    DWORD size;
  };
  for (const Shape& s :
       {Shape{CursorShape::kUnderline, TRUE, 12}, Shape{CursorShape::kHalfBlock, TRUE, 50},
        Shape{CursorShape::kHidden, FALSE, 0}}) {
    console.SetCursor(25, 80, s.shape);
    console.Flush();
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
TEST_F(Win32DeviceTest, TheBellLeavesTheScreenAndTheCursorAsTheyAre) {
  Win32Device device(in_, out_);
  DeviceConsole console(device);
  console.PutCell(7, 9, Cell{'k', 0x30});
  console.SetCursor(7, 9, CursorShape::kUnderline);
  console.Bell();
  console.Flush();
  device.Ring();
  EXPECT_EQ(Read(7, 9).Char.UnicodeChar, L'k');
  EXPECT_EQ(Read(7, 9).Attributes, 0x30);
  EXPECT_EQ(Info().dwCursorPosition.X, 8);
  EXPECT_EQ(Info().dwCursorPosition.Y, 6);
}

// The console does not blink text: the device shows a blinking cell in the
// frame's phase, its foreground in turn with its background's colour, and
// bit 7 never reaches the console. While the program waits, the console
// over it brings the phases.
TEST_F(Win32DeviceTest, BlinkingCellsAreShownAndHiddenWhileTheProgramWaits) {
  Win32Device device(in_, out_);
  EXPECT_FALSE(device.traits().blinksText);
  EXPECT_TRUE(device.traits().blinksCursor);
  DeviceConsole console(device);
  console.PutCell(5, 5, Cell{'B', 0x80 | 0x1E});
  console.PutCell(5, 6, Cell{'s', 0x1E});
  std::set<WORD> seen;
  for (int look = 0; look < 12; ++look) {
    console.WaitBriefly(kBlinkHalf / 3);
    seen.insert(Read(5, 5).Attributes);
    EXPECT_EQ(Read(5, 6).Attributes, 0x1E) << "a steady cell stays";
  }
  EXPECT_EQ(seen, (std::set<WORD>{0x1E, 0x11}));
  EXPECT_EQ(Read(5, 5).Char.UnicodeChar, L'B');
}

TEST(ShownCells, TheHiddenPhaseGivesTheForegroundTheBackgroundsColour) {
  EXPECT_EQ(Shown(Cell{'x', 0x9E}, true), (Cell{'x', 0x1E}));
  EXPECT_EQ(Shown(Cell{'x', 0x9E}, false), (Cell{'x', 0x11}));
  EXPECT_EQ(Shown(Cell{'x', 0xF0}, false), (Cell{'x', 0x77}));
  EXPECT_EQ(Shown(Cell{'x', 0x1E}, false), (Cell{'x', 0x1E}));
}

// The console's own modes, cursor and attributes after the device, with the
// window and the buffer exactly as they were, whether the buffer is the
// window's size or longer (as Windows' own console keeps it). The cursor
// stays where the last frame had it, hidden or not, for the lines that
// follow the program.
TEST_F(Win32DeviceTest, TheConsoleIsGivenBackAsItWas) {
  struct Buffer {
    int columns;
    int rows;
  };
  for (const Buffer buffer : {Buffer{80, 25}, Buffer{120, 300}}) {
    SCOPED_TRACE(std::to_string(buffer.columns) + "x" + std::to_string(buffer.rows));
    Resize(kScreenColumns, kScreenRows, buffer.columns, buffer.rows);
    SetConsoleTextAttribute(out_, 0x4E);
    const CONSOLE_CURSOR_INFO ownCursor{25, TRUE};
    SetConsoleCursorInfo(out_, &ownCursor);
    DWORD inMode = 0;
    GetConsoleMode(in_, &inMode);
    DWORD outMode = 0;
    GetConsoleMode(out_, &outMode);
    const CONSOLE_SCREEN_BUFFER_INFO before = Info();
    {
      Win32Device device(in_, out_);
      DWORD mode = 0;
      GetConsoleMode(in_, &mode);
      EXPECT_EQ(mode & (ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u);
      EXPECT_NE(mode & ENABLE_WINDOW_INPUT, 0u);
      Frame frame;
      frame.cursorRow = 3;
      frame.cursorColumn = 4;
      frame.cursorShape = CursorShape::kHidden;
      EXPECT_EQ(device.Present(frame), std::nullopt);
    }
    EXPECT_EQ(Info().wAttributes, 0x4E);
    CONSOLE_CURSOR_INFO cursor{};
    GetConsoleCursorInfo(out_, &cursor);
    EXPECT_EQ(cursor.dwSize, 25u);
    EXPECT_EQ(cursor.bVisible, TRUE);
    EXPECT_EQ(Info().dwCursorPosition.X, 3) << "the cursor stays where the frame had it";
    EXPECT_EQ(Info().dwCursorPosition.Y, 2);
    DWORD mode = 0;
    GetConsoleMode(in_, &mode);
    EXPECT_EQ(mode, inMode);
    GetConsoleMode(out_, &mode);
    EXPECT_EQ(mode, outMode);
    const CONSOLE_SCREEN_BUFFER_INFO after = Info();
    EXPECT_EQ(after.srWindow.Left, before.srWindow.Left);
    EXPECT_EQ(after.srWindow.Top, before.srWindow.Top);
    EXPECT_EQ(after.srWindow.Right, before.srWindow.Right);
    EXPECT_EQ(after.srWindow.Bottom, before.srWindow.Bottom);
    EXPECT_EQ(after.dwSize.X, before.dwSize.X);
    EXPECT_EQ(after.dwSize.Y, before.dwSize.Y);
  }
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

TEST_F(Win32DeviceTest, TheStandardPaletteWhileTheProgramRunsAndTheOwnOneAfter) {
  std::array<COLORREF, 16> own{};
  if (!SetOwnColourTable(out_, own)) {
    GTEST_SKIP() << "this console keeps no colour table";
  }
  {
    Win32Device device(in_, out_);
    EXPECT_EQ(ReadColourTable(out_), StandardColourTable());
  }
  EXPECT_EQ(ReadColourTable(out_), own);
}

TEST_F(Win32DeviceTest, KeysAreKeyDownEventsOnly) {
  Win32Device device(in_, out_);
  Send({KeyRecord('A', L'a', 0, FALSE), KeyRecord(VK_SHIFT, 0, SHIFT_PRESSED)});
  EXPECT_TRUE(device.Wait(milliseconds(0)).keys.empty())
      << "a release and a lone Shift are no keys";
  DeviceConsole console(device);
  Send({KeyRecord('A', L'a', 0), KeyRecord('A', L'a', 0, FALSE), KeyRecord(VK_LEFT, 0, 0),
        KeyRecord(VK_RETURN, L'\r', 0)});
  EXPECT_EQ(console.ReadKey(), C('a'));
  EXPECT_EQ(console.ReadKey(), Key::Extended(ExtendedKey::kLeft));
  EXPECT_TRUE(console.KeyWaiting());
  Send({KeyRecord('B', L'b', 0)});
  console.DiscardKeys();
  EXPECT_FALSE(console.KeyWaiting());
  EXPECT_TRUE(device.Wait(milliseconds(0)).keys.empty()) << "what the console held goes too";
  INPUT_RECORD held = KeyRecord('X', L'x', 0);
  held.Event.KeyEvent.wRepeatCount = 3;
  Send({held});
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(console.ReadKey(), C('x')) << "a key held down repeats";
  }
}

// Ctrl+Break comes as a key event, as a control event or as both: one press
// is one break. Ctrl+C is a key event alone.
TEST_F(Win32DeviceTest, CtrlBreakIsOneBreakHoweverItComes) {
  Win32Device device(in_, out_);
  DeviceConsole console(device);
  EXPECT_TRUE(device.controlEvents().Handle(CTRL_BREAK_EVENT));
  Send({KeyRecord(VK_CANCEL, 3, LEFT_CTRL_PRESSED), KeyRecord('1', L'1', 0)});
  EXPECT_EQ(console.ReadKey(), kBreak);
  EXPECT_EQ(console.ReadKey(), C('1'));
  Send({KeyRecord(VK_CANCEL, 3, LEFT_CTRL_PRESSED)});
  EXPECT_EQ(console.ReadKey(), kBreak);
  EXPECT_TRUE(device.controlEvents().Handle(CTRL_BREAK_EVENT));
  Send({KeyRecord('2', L'2', 0)});
  EXPECT_EQ(console.ReadKey(), C('2'));
  EXPECT_TRUE(device.controlEvents().Handle(CTRL_BREAK_EVENT));
  EXPECT_EQ(console.ReadKey(), kBreak) << "a control event alone";
  Send({KeyRecord('C', 3, LEFT_CTRL_PRESSED), KeyRecord('C', 3, LEFT_CTRL_PRESSED)});
  EXPECT_EQ(console.ReadKey(), C(3));
  EXPECT_EQ(console.ReadKey(), C(3)) << "each Ctrl+C is a break of its own";
}

// Closing the window ends the run as a hang-up does, with its line;
// logging off and shutting down as a termination, at once and without one.
// A break where the keyboard is a pipe ends it as an interrupt.
TEST_F(Win32DeviceTest, ClosingTheWindowAndLoggingOffEndTheRun) {
  struct Ending {
    DWORD event;
    bool keyboardIsConsole;
    int status;
    const char* line;
  };
  for (const Ending& e : {
           Ending{CTRL_CLOSE_EVENT, true, 129, "quadrell: the console window was closed"},
           Ending{CTRL_LOGOFF_EVENT, true, 143, ""},
           Ending{CTRL_SHUTDOWN_EVENT, true, 143, ""},
           Ending{CTRL_C_EVENT, false, 130, ""},
           Ending{CTRL_BREAK_EVENT, false, 130, ""},
       }) {
    SCOPED_TRACE(e.event);
    const Pipe open("", false);
    Win32Device device(e.keyboardIsConsole ? in_ : open.read, out_);
    DeviceConsole console(device);
    EXPECT_TRUE(device.controlEvents().Handle(e.event));
    const std::optional<DeviceStop> stop = EndingOfRead(console);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->status(), e.status);
    EXPECT_EQ(stop->message(), e.line);
  }
}

// Keys typed at the notice wait behind it. The window made larger ends the
// notice even without an event (Windows sends none for a window whose
// buffer keeps its size), and the screen is shown whole again.
TEST_F(Win32DeviceTest, ASmallWindowShowsTheNoticeUntilItHoldsTheScreen) {
  Resize(60, 20);
  Win32Device device(in_, out_);
  DeviceConsole console(device);
  console.FillRows(1, 25, 0x1F);
  console.PutCell(1, 1, Cell{'Z', 0x1F});
  console.Flush();
  const std::vector<std::string> notice = SizeNoticeLines(ConsoleSize{60, 20}, "console window");
  ASSERT_FALSE(notice.empty());
  EXPECT_NE(notice[0].find("console window"), std::string::npos);
  for (std::size_t row = 0; row < notice.size(); ++row) {
    const std::string& line = notice[row];
    EXPECT_EQ(ReadRow(static_cast<int>(row) + 1, static_cast<int>(line.size())),
              std::wstring(line.begin(), line.end()));
  }
  EXPECT_EQ(Read(static_cast<int>(notice.size()) + 1, 1).Attributes, 0x07);
  Send({KeyRecord(VK_RETURN, L'\r', 0)});
  console.WaitBriefly(milliseconds(100));
  EXPECT_FALSE(console.KeyWaiting()) << "held behind the notice";
  EXPECT_EQ(Read(1, 1).Char.UnicodeChar, static_cast<WCHAR>(notice[0][0]));
  Resize(80, 25);
  EXPECT_EQ(console.ReadKey(), C(13));
  console.Flush();
  EXPECT_EQ(Read(1, 1).Char.UnicodeChar, L'Z');
  EXPECT_EQ(Read(25, 80).Attributes, 0x1F);
}

// Standard input that is a pipe: its bytes are the keys and its end ends
// the run with status 1; the endings leave out their wait.
TEST_F(Win32DeviceTest, APipedKeyboardGivesItsBytesThenEnds) {
  const Pipe pipe("8\r\n");
  Win32Device device(pipe.read, out_);
  EXPECT_FALSE(device.traits().keyboardIsConsole);
  DeviceConsole console(device);
  EXPECT_FALSE(console.IsInteractive());
  EXPECT_EQ(console.ReadKey(), C('8'));
  EXPECT_EQ(console.ReadKey(), C(13));
  const std::optional<DeviceStop> stop = EndingOfRead(console);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->status(), 1);
  EXPECT_EQ(stop->message(), "quadrell: standard input ended");
}

// A keyboard or a screen that cannot be used says why, in the system's
// words: the keyboard here is a pipe's writing end, the screen a console
// opened for reading only.
TEST_F(Win32DeviceTest, AKeyboardOrAScreenThatFailsSaysWhy) {
  {
    const Pipe pipe("", false);
    Win32Device device(pipe.write, out_);
    DeviceConsole console(device);
    const std::optional<DeviceStop> stop = EndingOfRead(console);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->status(), 1);
    EXPECT_TRUE(stop->message().starts_with("quadrell: cannot read standard input: "))
        << stop->message();
    EXPECT_GT(stop->message().size(), std::string("quadrell: cannot read standard input: ").size());
  }
  const HANDLE readOnly = OpenConsole(L"CONOUT$", GENERIC_READ);
  ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
  {
    Win32Device device(in_, readOnly);
    Frame frame;
    frame.cells[0][0] = Cell{'x', 0x1F};
    const std::optional<Stop> stop = device.Present(frame);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->cause, Stop::Cause::kOutputFailed);
    EXPECT_FALSE(stop->detail.empty());
  }
  CloseHandle(readOnly);
}

// What the device says it is follows what its handles are: a screen in a
// file is no screen, and nothing is written into the file.
TEST_F(Win32DeviceTest, ItsTraitsFollowWhatStandardInputAndOutputAre) {
  char folder[MAX_PATH];
  char path[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  GetTempFileNameA(folder, "qdr", 0, path);
  const HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const Pipe pipe("");
  struct Kind {
    const char* what;
    HANDLE in;
    HANDLE out;
    bool keyboardIsConsole;
    bool showsScreen;
  };
  for (const Kind& k : {Kind{"console, console", in_, out_, true, true},
                        Kind{"console, file", in_, file, true, false},
                        Kind{"pipe, console", pipe.read, out_, false, true}}) {
    SCOPED_TRACE(k.what);
    Win32Device device(k.in, k.out);
    EXPECT_EQ(device.traits().place, "console window");
    EXPECT_EQ(device.traits().keyboardIsConsole, k.keyboardIsConsole);
    EXPECT_EQ(device.traits().showsScreen, k.showsScreen);
    Frame frame;
    frame.cells[0][0] = Cell{'x', 0x1F};
    EXPECT_EQ(device.Present(frame), std::nullopt);
    device.Ring();
  }
  EXPECT_EQ(GetFileSize(file, nullptr), 0u) << "nothing goes into the file";
  CloseHandle(file);
}

}  // namespace
}  // namespace quadrell
