/*
 * Show asks for the window's place and size before each frame, forgets what it knew of the screen
 * when either changed, and then writes the cells or the notice. Both ways compare with what they
 * last wrote, so an unchanged frame writes nothing. As they share one window, each drops the
 * other's memory. A failed call comes back as false, and Show makes it a Stop.
 */
#include "win32/console_output.h"

#include <algorithm>
#include <array>

#include "win32/console_cells.h"
#include "win32/system_message.h"

namespace quadrell {
namespace {

// The plain grey of a console, for the notice.
constexpr WORD kNoticeAttribute = 0x07;

}  // namespace

std::optional<ConsoleSize> ConsoleOutput::WindowSize() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(out_, &info)) {
    return std::nullopt;
  }
  // The window's edges are inclusive: left 0 and right 79 make 80 columns.
  return ConsoleSize{info.srWindow.Right - info.srWindow.Left + 1,
                     info.srWindow.Bottom - info.srWindow.Top + 1};
}

std::optional<Stop> ConsoleOutput::Show(const Frame& frame) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  bool shown = GetConsoleScreenBufferInfo(out_, &info);
  if (shown) {
    const Window window{info.srWindow.Left, info.srWindow.Top,
                        info.srWindow.Right - info.srWindow.Left + 1,
                        info.srWindow.Bottom - info.srWindow.Top + 1};
    if (window != window_) {
      // Set before anything is written, since every coordinate below starts from the window's left
      // and top.
      window_ = window;
      cellsShown_ = false;
      noticeShown_.clear();
      cursorShown_.reset();
    }
    shown = frame.notice.empty() ? ShowCells(frame) : ShowNotice(frame.notice);
  }
  if (!shown) {
    return Stop{.cause = Stop::Cause::kOutputFailed, .signal = 0, .detail = LastSystemMessage()};
  }
  return std::nullopt;
}

// The changed stretch of each row in one call; blinking cells as the
// frame's phase shows them.
bool ConsoleOutput::ShowCells(const Frame& frame) {
  noticeShown_.clear();
  for (int row = 0; row < kScreenRows; ++row) {
    CellRow next;
    for (int column = 0; column < kScreenColumns; ++column) {
      // The phase is applied before the comparison, so a change of phase alone rewrites only rows
      // that hold blinking cells.
      next[column] = Shown(frame.cells[row][column], frame.blink.textShown);
    }
    int first = 0;
    int last = kScreenColumns - 1;
    // With nothing known of the screen the whole row goes out. Otherwise the scans close in from
    // both ends: changes in columns 10 and 20 send 10 to 20, the equal cells between them
    // included, and an equal row drives `first` past `last`.
    if (cellsShown_) {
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
    SMALL_RECT region{
        static_cast<SHORT>(window_.left + first), static_cast<SHORT>(window_.top + row),
        static_cast<SHORT>(window_.left + last), static_cast<SHORT>(window_.top + row)};
    if (!WriteConsoleOutputW(out_, stretch.data(), COORD{static_cast<SHORT>(last - first + 1), 1},
                             COORD{0, 0}, &region)) {
      // Some rows may be new and others old by now, so the next frame of cells writes them all.
      cellsShown_ = false;
      return false;
    }
    shown_[row] = next;
  }
  cellsShown_ = true;
  return PlaceCursor({frame.cursorRow, frame.cursorColumn, frame.cursorShape});
}

// The whole window blank in grey, the notice from its corner, and the
// cursor where a line after it begins.
bool ConsoleOutput::ShowNotice(const std::vector<std::string>& notice) {
  cellsShown_ = false;
  if (notice == noticeShown_) {
    return true;
  }
  const auto width = static_cast<DWORD>(std::max(window_.columns, 0));
  DWORD written = 0;
  for (int row = 0; row < window_.rows; ++row) {
    const COORD at{window_.left, static_cast<SHORT>(window_.top + row)};
    if (!FillConsoleOutputCharacterW(out_, L' ', width, at, &written) ||
        !FillConsoleOutputAttribute(out_, kNoticeAttribute, width, at, &written)) {
      return false;
    }
  }
  for (std::size_t row = 0; row < notice.size(); ++row) {
    const std::wstring line(notice[row].begin(), notice[row].end());
    if (!WriteConsoleOutputCharacterW(out_, line.data(), static_cast<DWORD>(line.size()),
                                      COORD{window_.left, static_cast<SHORT>(window_.top + row)},
                                      &written)) {
      return false;
    }
  }
  noticeShown_ = notice;
  // Two lines of notice put the cursor on row 3, or on row 2 if the window has only two rows.
  const int below = std::min(static_cast<int>(notice.size()) + 1, std::max(window_.rows, 1));
  return PlaceCursor({below, 1, CursorShape::kHidden});
}

// Placed even when hidden: where the cursor stands is where the console
// goes on writing once the program is over.
bool ConsoleOutput::PlaceCursor(const Cursor& cursor) {
  if (cursorShown_ == cursor) {
    return true;
  }
  const CONSOLE_CURSOR_INFO info = CursorInfo(cursor.shape);
  // Our rows and columns count from 1, the console's from 0, hence the 1 taken off each.
  if (!SetConsoleCursorInfo(out_, &info) ||
      !SetConsoleCursorPosition(out_, COORD{static_cast<SHORT>(window_.left + cursor.column - 1),
                                            static_cast<SHORT>(window_.top + cursor.row - 1)})) {
    // The size may have been set before the place failed, so neither counts as known.
    cursorShown_.reset();
    return false;
  }
  cursorShown_ = cursor;
  return true;
}

}  // namespace quadrell
