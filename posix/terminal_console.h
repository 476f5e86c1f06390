// The real console: a terminal reached through ANSI/xterm control sequences.
// Holds the screen the program wants and the screen the terminal shows, and
// sends the difference in one write whenever the program waits for a key.
// Constructing it takes the terminal over (raw mode, hidden cursor, ...);
// destroying it gives every setting back, on every path out of the program.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "console/console_device.h"
#include "console/device_run.h"
#include "posix/signal_pipe.h"
#include "posix/terminal_modes.h"
#include "posix/terminal_size.h"
#include "terminal/cursor_shape_reply.h"
#include "terminal/key_decoder.h"
#include "terminal/piped_line_ends.h"
#include "terminal/screen_renderer.h"
#include "terminal/terminal_capabilities.h"

namespace quadrell {

// Standard input gives the keys and standard output shows the screen. When
// standard input is not a terminal its bytes are the keys and its end ends
// the run; when standard output is not a terminal the same bytes go there
// and the screen is taken to fit. A terminal is never changed unless it is
// one.
class TerminalConsole : public ConsoleDevice {
 public:
  TerminalConsole();
  // Keys from `inFd`, the screen on `outFd` (they may be the same terminal),
  // which has `capabilities` (by default a UTF-8 xterm).
  TerminalConsole(int inFd, int outFd, TerminalCapabilities capabilities = {});
  // Shows the last frame, then gives every terminal setting back.
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void PutCell(int row, int column, Cell cell) override;
  void ScrollUp(std::uint8_t attribute) override;
  void FillRows(int firstRow, int lastRow, std::uint8_t attribute) override;
  void SetCursor(int row, int column, CursorShape shape) override;
  void Bell() override;

  // Keys typed while the terminal is too small wait, unseen by the program,
  // until the screen can be seen again; a break is taken at once.
  bool KeyWaiting() override;
  // Throws DeviceStop when the keyboard input has ended or the terminal
  // has gone away.
  Key ReadKey() override;
  void DiscardKeys() override;

  void Flush() override;
  void WaitBriefly(std::chrono::milliseconds duration) override;
  bool IsInteractive() const override { return interactive_; }

 private:
  enum class Woken { kInput, kSignal, kPause };

  void TakeOver();
  void Present();
  void ThrowIfGone() const;
  std::string NoticeBytes() const;
  bool KeyReady();
  void AwaitForeground();
  Woken WaitFor(int timeoutMs, bool keyboard);
  void ReadInput();
  void Feed(std::string_view bytes);
  void TakeKeys();
  void TakeWidthAnswer(bool wide);
  void ResolvePause();
  void EndOfInput();
  void OnSignals();
  void CheckSize();
  void AwaitShapeAnswer();
  void AskQuestions();

  int inFd_;
  int outFd_;
  bool inIsTerminal_;
  bool outIsTerminal_;
  bool interactive_;
  TerminalCapabilities capabilities_;
  TerminalModes modes_;
  SignalPipe signals_;

  PipedLineEnds pipedLineEnds_;
  KeyDecoder decoder_;
  CursorShapeReply shapeReply_;
  std::size_t shapeUndo_ = 0;
  std::chrono::steady_clock::time_point shapeAnswerDeadline_{};
  std::deque<Key> keys_;
  bool keyboardEnhanced_ = false;
  bool wideGlyphs_ = false;
  int widthAnswers_ = 0;
  bool inputEnded_ = false;
  int inputEndStatus_ = 0;
  std::string inputEndMessage_;

  ScreenRenderer renderer_;
  Frame wanted_;
  int scrolls_ = 0;
  // Goes out with the next frame: the resize request, a clear.
  std::string pending_;
  // Rung once with the next frame, however many bells asked for it.
  bool bell_ = false;
  std::optional<ConsoleSize> size_;
  bool fits_ = true;
  bool noticeShown_ = false;
  bool resizeAsked_ = false;
  std::pair<int, int> finalCursor_{0, 0};
  // Set when the screen's output has gone away; the status to end with.
  int goneStatus_ = 0;
};

}  // namespace quadrell
