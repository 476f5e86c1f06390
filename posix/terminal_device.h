// The device on a POSIX terminal: raw mode and the terminal's own modes for
// the run, the screen as the bytes of the renderer, keys through the key
// decoder, the size, signals and job control. Constructing it takes the
// terminal over; destroying it gives every setting back, on every path out
// of the program.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.h"
#include "posix/signal_pipe.h"
#include "posix/terminal_modes.h"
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
class TerminalDevice : public Device {
 public:
  TerminalDevice();
  // Keys from `inFd`, the screen on `outFd` (they may be the same terminal),
  // which has `capabilities` (by default a UTF-8 xterm).
  TerminalDevice(int inFd, int outFd, TerminalCapabilities capabilities = {});
  // Gives every terminal setting back, without waiting for any answer.
  ~TerminalDevice() override;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  const DeviceTraits& traits() const override { return traits_; }
  ConsoleSize Size() override;
  // Everything that changed goes out in one write. While the program is
  // stopped or in the background nothing is written.
  std::optional<Stop> Present(const Frame& frame) override;
  Input Wait(std::optional<std::chrono::milliseconds> timeout) override;
  std::optional<Stop> Discard() override;
  void Ring() override { bell_ = true; }

 private:
  enum class Woken { kInput, kSignal, kPause };

  void TakeOver();
  void AskQuestions();
  Woken WaitFor(int timeoutMs, bool keyboard);
  bool AwaitForeground();
  void ReadInput(Input& input);
  void Feed(std::string_view bytes);
  void TakeKeys(Input& input);
  void TakeWidthAnswer(bool wide);
  void ResolvePause(Input& input);
  void EndOfInput(Input& input, int error);
  bool OnSignals();
  void TakeShapeAnswerIfThere();

  int inFd_;
  int outFd_;
  bool inIsTerminal_;
  bool outIsTerminal_;
  DeviceTraits traits_;
  // The renderer keeps the terminal's capabilities, the one copy of them
  // that the device reads too.
  ScreenRenderer renderer_;
  const TerminalCapabilities& Capabilities() const { return renderer_.capabilities(); }
  TerminalModes modes_;
  SignalPipe signals_;

  PipedLineEnds pipedLineEnds_;
  KeyDecoder decoder_;
  CursorShapeReply shapeReply_;
  std::size_t shapeUndo_ = 0;
  bool keyboardEnhanced_ = false;
  bool wideGlyphs_ = false;
  int widthAnswers_ = 0;
  bool inputEnded_ = false;

  // The settings made at the start, sent with the first frame: one write.
  std::string startBytes_;
  // The questions to the terminal, for the first frame of the screen.
  std::string questions_;
  bool bell_ = false;
  // The notice as it stands on the terminal; empty while the screen does.
  std::vector<std::string> shownNotice_;
  bool resizeAsked_ = false;
  std::pair<int, int> finalCursor_{0, 0};
  // Set when the screen's output has gone away.
  std::optional<Stop> gone_;
};

}  // namespace quadrell
