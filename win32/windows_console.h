// The real console on Windows, through the console API: the cells of the
// screen are written as the console stores them (a UTF-16 glyph and the
// attribute), the cursor's size gives its shape, and keys arrive as key
// events. Holds the screen the program wants and the screen the console
// shows, and writes the changed stretch of each changed row when the
// program waits for a key. Constructing it takes the console over;
// destroying it gives every setting back.
#pragma once

#include <windows.h>

#include <chrono>
#include <deque>
#include <exception>
#include <string>

#include "console/console_device.h"
#include "console/device_run.h"
#include "console/size_notice.h"
#include "win32/console_settings.h"
#include "win32/control_events.h"
#include "win32/piped_keys.h"

namespace quadrell {

// Cursor sizes in percent of the cell: the bottom scan lines, and the lower
// half.
inline constexpr DWORD kUnderlineCursorSize = 12;
inline constexpr DWORD kHalfBlockCursorSize = 50;
// Blinking text is shown and hidden for 16 frames each of the 70 Hz text
// mode.
inline constexpr std::chrono::milliseconds kBlinkPhase{229};

class WindowsConsole : public ConsoleDevice {
 public:
  // Standard input and standard output.
  WindowsConsole();
  WindowsConsole(HANDLE in, HANDLE out, ControlEvents::EndProcess endProcess = nullptr);
  ~WindowsConsole() override;
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  void PutCell(int row, int column, Cell cell) override;
  void ScrollUp(std::uint8_t attribute) override;
  void FillRows(int firstRow, int lastRow, std::uint8_t attribute) override;
  void SetCursor(int row, int column, CursorShape shape) override;
  void Bell() override { ++bells_; }

  bool KeyWaiting() override;
  // Throws DeviceStop when a keyboard that is not a console has ended.
  Key ReadKey() override;
  void DiscardKeys() override;

  void Flush() override { Present(); }
  void WaitBriefly(std::chrono::milliseconds duration) override;
  bool IsInteractive() const override { return interactive_; }

  // The control events of this run, for tests that send one.
  ControlEvents& controlEvents() { return control_; }

 private:
  using Clock = std::chrono::steady_clock;

  void TakeOver();
  void Present();
  void CheckSize();
  void PaintRows();
  void PaintNotice();
  void PlaceCursor();
  void SoundBells();
  bool AnyBlinking() const;
  void AdvanceBlink();
  DWORD UntilBlink() const;
  void ReadConsoleEvents();
  void ReadPipe();
  bool PipeHasBytes() const;
  void TakePipedKeys();
  void CountBreak(Key key);
  void TakeSignalledBreaks();

  HANDLE in_;
  HANDLE out_;
  ConsoleSettings settings_;
  ControlEvents control_;
  bool interactive_;

  CellGrid wanted_{};
  CellGrid shown_{};
  bool shownValid_ = false;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  CursorShape cursorShape_ = CursorShape::kHidden;
  bool cursorShown_ = false;
  int shownCursorRow_ = 0;
  int shownCursorColumn_ = 0;
  CursorShape shownCursorShape_ = CursorShape::kHidden;
  int bells_ = 0;

  // The visible window of the screen buffer: its top left and its size.
  SHORT left_ = 0;
  SHORT top_ = 0;
  ConsoleSize size_{kScreenColumns, kScreenRows};
  bool fits_ = true;
  bool noticeShown_ = false;

  bool blinkDark_ = false;
  Clock::time_point nextBlink_;

  std::deque<Key> keys_;
  // A break comes as a key event, as a control event or as both; each is
  // counted, and a break is given only when one count passes the breaks
  // given so far.
  int breakKeys_ = 0;
  int breaksGiven_ = 0;
  PipedKeys piped_;
  bool inputEnded_ = false;
};

}  // namespace quadrell
