#include "win32/windows_console.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "win32/console_cells.h"
#include "win32/key_events.h"

namespace quadrell {
namespace {

constexpr char kInputEndedMessage[] = "quadrell: standard input ended";
constexpr int kConsoleGoneStatus = kClosedStatus;
// A keyboard that is a pipe kept full must not hold DiscardKeys forever.
constexpr int kMaxDiscardReads = 16;
constexpr DWORD kEventsPerRead = 64;
// A key held down arrives as one event with a repeat count.
constexpr WORD kMaxRepeat = 255;
// The plain grey of a console, for the notice of a window that is too small.
constexpr WORD kNoticeAttribute = 0x07;

constexpr Key kBreakKey = Key::Extended(ExtendedKey::kBreak);
constexpr Key kCtrlC = Key::Char(3);

CONSOLE_CURSOR_INFO CursorInfo(CursorShape shape) {
  CONSOLE_CURSOR_INFO info{};
  info.dwSize = shape == CursorShape::kHalfBlock ? kHalfBlockCursorSize : kUnderlineCursorSize;
  info.bVisible = shape == CursorShape::kHidden ? FALSE : TRUE;
  return info;
}

}  // namespace

WindowsConsole::WindowsConsole()
    : WindowsConsole(GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE)) {}

WindowsConsole::WindowsConsole(HANDLE in, HANDLE out, ControlEvents::EndProcess endProcess)
    : in_(in),
      out_(out),
      settings_(in, out),
      control_(settings_, settings_.inIsConsole(), std::move(endProcess)),
      interactive_(settings_.inIsConsole() && settings_.outIsConsole()),
      nextBlink_(Clock::now() + kBlinkPhase) {
  TakeOver();
}

// Keys come as events without line editing, echo or Ctrl-C as a signal;
// the size changes come with them. The output is written as cells, so
// only the bell goes out as text: processed, so that BEL rings.
void WindowsConsole::TakeOver() {
  settings_.SetInputMode(ENABLE_WINDOW_INPUT);
  settings_.SetOutputMode(ENABLE_PROCESSED_OUTPUT);
  settings_.SetCursor(CursorInfo(CursorShape::kHidden));
  settings_.SetColourTable(StandardColourTable());
  CheckSize();
}

WindowsConsole::~WindowsConsole() {
  try {
    Present();
  } catch (...) {
    // The console is given back below whatever happened to the last frame.
  }
}

void WindowsConsole::PutCell(int row, int column, Cell cell) {
  if (row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns) {
    wanted_[row - 1][column - 1] = cell;
  }
}

void WindowsConsole::ScrollUp(std::uint8_t attribute) {
  std::move(wanted_.begin() + 1, wanted_.begin() + kScrollRegionLastRow, wanted_.begin());
  wanted_[kScrollRegionLastRow - 1].fill(Cell{' ', attribute});
}

void WindowsConsole::FillRows(int firstRow, int lastRow, std::uint8_t attribute) {
  for (int row = std::max(firstRow, 1); row <= std::min(lastRow, kScreenRows); ++row) {
    wanted_[row - 1].fill(Cell{' ', attribute});
  }
}

void WindowsConsole::SetCursor(int row, int column, CursorShape shape) {
  cursorRow_ = std::clamp(row, 1, kScreenRows);
  cursorColumn_ = std::clamp(column, 1, kScreenColumns);
  cursorShape_ = shape;
}

// Everything that changed goes out: the changed stretch of each row in one
// call, then the cursor and the bells. While the window is too small the
// notice stands in the screen's place; the screen is kept and shown whole
// once the window holds it again.
void WindowsConsole::Present() {
  if (!settings_.outIsConsole()) {
    bells_ = 0;
    return;
  }
  CheckSize();
  if (fits_) {
    PaintRows();
    PlaceCursor();
  } else if (!noticeShown_) {
    PaintNotice();
  }
  SoundBells();
}

// The size and place of the visible window always come from the console;
// after any change the whole screen is written again.
void WindowsConsole::CheckSize() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!settings_.outIsConsole() || !GetConsoleScreenBufferInfo(out_, &info)) {
    return;
  }
  const ConsoleSize size{info.srWindow.Right - info.srWindow.Left + 1,
                         info.srWindow.Bottom - info.srWindow.Top + 1};
  if (size.columns != size_.columns || size.rows != size_.rows || info.srWindow.Left != left_ ||
      info.srWindow.Top != top_) {
    shownValid_ = false;
    cursorShown_ = false;
    noticeShown_ = false;
  }
  size_ = size;
  left_ = info.srWindow.Left;
  top_ = info.srWindow.Top;
  fits_ = HoldsScreen(size);
}

void WindowsConsole::PaintRows() {
  for (int row = 0; row < kScreenRows; ++row) {
    CellRow next;
    for (int column = 0; column < kScreenColumns; ++column) {
      next[column] = Shown(wanted_[row][column], blinkDark_);
    }
    int first = 0;
    int last = kScreenColumns - 1;
    if (shownValid_) {
      while (first <= last && next[first] == shown_[row][first]) {
        ++first;
      }
      while (last >= first && next[last] == shown_[row][last]) {
        --last;
      }
      if (first > last) {
        continue;
      }
    }
    std::array<CHAR_INFO, kScreenColumns> stretch{};
    for (int column = first; column <= last; ++column) {
      stretch[column - first] = ToCharInfo(next[column]);
    }
    SMALL_RECT region{static_cast<SHORT>(left_ + first), static_cast<SHORT>(top_ + row),
                      static_cast<SHORT>(left_ + last), static_cast<SHORT>(top_ + row)};
    WriteConsoleOutputW(out_, stretch.data(), COORD{static_cast<SHORT>(last - first + 1), 1},
                        COORD{0, 0}, &region);
    shown_[row] = next;
  }
  shownValid_ = true;
}

void WindowsConsole::PaintNotice() {
  const auto width = static_cast<DWORD>(std::max(size_.columns, 0));
  DWORD written = 0;
  for (int row = 0; row < size_.rows; ++row) {
    const COORD at{left_, static_cast<SHORT>(top_ + row)};
    FillConsoleOutputCharacterW(out_, L' ', width, at, &written);
    FillConsoleOutputAttribute(out_, kNoticeAttribute, width, at, &written);
  }
  const std::vector<std::string> notice = SizeNoticeLines(size_);
  for (std::size_t row = 0; row < notice.size(); ++row) {
    WriteConsoleOutputCharacterA(out_, notice[row].data(), static_cast<DWORD>(notice[row].size()),
                                 COORD{left_, static_cast<SHORT>(top_ + row)}, &written);
  }
  const CONSOLE_CURSOR_INFO hidden = CursorInfo(CursorShape::kHidden);
  SetConsoleCursorInfo(out_, &hidden);
  cursorShown_ = false;
  noticeShown_ = true;
}

void WindowsConsole::PlaceCursor() {
  if (cursorShown_ && shownCursorRow_ == cursorRow_ && shownCursorColumn_ == cursorColumn_ &&
      shownCursorShape_ == cursorShape_) {
    return;
  }
  const CONSOLE_CURSOR_INFO info = CursorInfo(cursorShape_);
  SetConsoleCursorInfo(out_, &info);
  SetConsoleCursorPosition(out_, COORD{static_cast<SHORT>(left_ + cursorColumn_ - 1),
                                       static_cast<SHORT>(top_ + cursorRow_ - 1)});
  cursorShown_ = true;
  shownCursorRow_ = cursorRow_;
  shownCursorColumn_ = cursorColumn_;
  shownCursorShape_ = cursorShape_;
}

void WindowsConsole::SoundBells() {
  for (; bells_ > 0; --bells_) {
    DWORD written = 0;
    WriteConsoleW(out_, L"\a", 1, &written, nullptr);
  }
}

bool WindowsConsole::AnyBlinking() const {
  return std::any_of(wanted_.begin(), wanted_.end(), [](const CellRow& row) {
    return std::any_of(row.begin(), row.end(), Blinks);
  });
}

// Keeps the phase with the clock, so that a late wake-up does not slow the
// rate down.
void WindowsConsole::AdvanceBlink() {
  const Clock::time_point now = Clock::now();
  while (nextBlink_ <= now) {
    blinkDark_ = !blinkDark_;
    nextBlink_ += kBlinkPhase;
  }
}

DWORD WindowsConsole::UntilBlink() const {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextBlink_ - Clock::now());
  return static_cast<DWORD>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

Key WindowsConsole::ReadKey() {
  for (;;) {
    TakeSignalledBreaks();
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    AdvanceBlink();
    Present();
    if (!settings_.inIsConsole()) {
      if (inputEnded_) {
        throw DeviceStop(1, kInputEndedMessage);
      }
      ReadPipe();
      continue;
    }
    const HANDLE handles[2] = {in_, control_.breakEvent()};
    const bool blinking = settings_.outIsConsole() && AnyBlinking();
    const DWORD woken =
        WaitForMultipleObjects(2, handles, FALSE, blinking ? UntilBlink() : INFINITE);
    if (woken == WAIT_OBJECT_0) {
      ReadConsoleEvents();
    } else if (woken == WAIT_FAILED) {
      throw DeviceStop(kConsoleGoneStatus, "");
    }
  }
}

void WindowsConsole::ReadConsoleEvents() {
  std::array<INPUT_RECORD, kEventsPerRead> records{};
  DWORD count = 0;
  DWORD waiting = 0;
  if (!GetNumberOfConsoleInputEvents(in_, &waiting) || waiting == 0) {
    return;
  }
  if (!ReadConsoleInputW(in_, records.data(), std::min(waiting, kEventsPerRead), &count)) {
    throw DeviceStop(kConsoleGoneStatus, "");
  }
  for (DWORD i = 0; i < count; ++i) {
    const INPUT_RECORD& record = records[i];
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      shownValid_ = false;
      cursorShown_ = false;
      noticeShown_ = false;
    } else if (record.EventType == KEY_EVENT) {
      if (const std::optional<Key> key = TranslateKeyEvent(record.Event.KeyEvent)) {
        const WORD repeat = std::clamp<WORD>(record.Event.KeyEvent.wRepeatCount, 1, kMaxRepeat);
        for (WORD n = 0; n < repeat; ++n) {
          CountBreak(*key);
        }
      }
    }
  }
}

void WindowsConsole::CountBreak(Key key) {
  if (key == kBreakKey || key == kCtrlC) {
    ++breakKeys_;
    if (breakKeys_ <= breaksGiven_) {
      return;  // its control event came first
    }
    breaksGiven_ = breakKeys_;
  }
  keys_.push_back(key);
}

void WindowsConsole::TakeSignalledBreaks() {
  const int signalled = control_.breaks();
  if (signalled > breaksGiven_) {
    breaksGiven_ = signalled;
    keys_.push_back(kBreakKey);
  }
}

bool WindowsConsole::PipeHasBytes() const {
  if (GetFileType(in_) != FILE_TYPE_PIPE) {
    return true;  // a file is always readable, up to its end
  }
  DWORD available = 0;
  return PeekNamedPipe(in_, nullptr, 0, nullptr, &available, nullptr) && available > 0;
}

// A lone Esc at the end of what has come is the Esc key when nothing more
// is there yet.
void WindowsConsole::ReadPipe() {
  char buffer[4096];
  DWORD count = 0;
  if (!ReadFile(in_, buffer, sizeof buffer, &count, nullptr) || count == 0) {
    piped_.End();
    inputEnded_ = true;
  } else {
    piped_.Add(std::string_view(buffer, count));
    if (!PipeHasBytes()) {
      piped_.End();
    }
  }
  TakePipedKeys();
}

void WindowsConsole::TakePipedKeys() {
  while (const std::optional<Key> key = piped_.Next()) {
    keys_.push_back(*key);
  }
}

// Waiting keys are key-down events that mean a key; anything else in the
// console's input (key releases, focus and mouse events) is not a key.
bool WindowsConsole::KeyWaiting() {
  TakeSignalledBreaks();
  if (!keys_.empty() || !settings_.inIsConsole()) {
    return !keys_.empty();
  }
  std::array<INPUT_RECORD, kEventsPerRead> records{};
  DWORD count = 0;
  if (!PeekConsoleInputW(in_, records.data(), kEventsPerRead, &count)) {
    return false;
  }
  return std::any_of(records.begin(), records.begin() + count, [](const INPUT_RECORD& record) {
    return record.EventType == KEY_EVENT && TranslateKeyEvent(record.Event.KeyEvent);
  });
}

void WindowsConsole::DiscardKeys() {
  keys_.clear();
  breaksGiven_ = std::max(breaksGiven_, control_.breaks());
  if (settings_.inIsConsole()) {
    FlushConsoleInputBuffer(in_);
    return;
  }
  piped_.Discard();
  for (int reads = 0; reads < kMaxDiscardReads && !inputEnded_ && PipeHasBytes(); ++reads) {
    ReadPipe();
    keys_.clear();
  }
}

void WindowsConsole::WaitBriefly(std::chrono::milliseconds duration) {
  const Clock::time_point end = Clock::now() + duration;
  for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
    AdvanceBlink();
    Present();
    auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
    if (settings_.outIsConsole() && AnyBlinking()) {
      left = std::min<decltype(left)>(left, UntilBlink());
    }
    Sleep(static_cast<DWORD>(left));
  }
  Present();
}

}  // namespace quadrell
