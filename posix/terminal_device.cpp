#include "posix/terminal_device.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include "posix/fd_write.h"
#include "posix/terminal_size.h"
#include "terminal/notice_bytes.h"
#include "terminal/terminal_sequences.h"

namespace quadrell {
namespace {

// A lone Esc is the Esc key after this much silence.
constexpr int kEscDelayMs = 25;
// A keyboard that is a pipe kept full must not hold a discard forever.
constexpr int kMaxDiscardReads = 16;
// The box glyph whose width is asked: ═, and the cells it may cover.
constexpr std::uint8_t kWidthProbeCode = 0xCD;
constexpr int kWidthProbeCells = 2;
// A program in the background whose stop signal is ignored (an orphaned
// process group) looks at the terminal's owner again after this long.
constexpr int kForegroundRetryMs = 250;

bool Readable(int fd) {
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, 0) > 0;
}

// Why a write to the screen failed, as the console tells it.
Stop WriteFailure(int error, bool isTerminal) {
  if (error == EPIPE) {
    return Stop{.cause = Stop::Cause::kOutputClosed, .signal = 0, .detail = {}};
  }
  if (isTerminal && (error == EIO || error == ENXIO)) {
    return Stop{.cause = Stop::Cause::kClosed, .signal = 0, .detail = {}};
  }
  return Stop{.cause = Stop::Cause::kOutputFailed, .signal = 0, .detail = std::strerror(error)};
}

// Why the keyboard ended: a terminal that hung up, the end of a file or a
// pipe, or a keyboard that cannot be read at all (0: it ended).
Stop ReadFailure(int error, bool isTerminal) {
  if (isTerminal && (error == 0 || error == EIO || error == ENXIO)) {
    return Stop{.cause = Stop::Cause::kClosed, .signal = 0, .detail = {}};
  }
  if (error == 0) {
    return Stop{.cause = Stop::Cause::kInputEnded, .signal = 0, .detail = {}};
  }
  return Stop{.cause = Stop::Cause::kInputFailed, .signal = 0, .detail = std::strerror(error)};
}

}  // namespace

TerminalDevice::TerminalDevice() : TerminalDevice(STDIN_FILENO, STDOUT_FILENO) {}

TerminalDevice::TerminalDevice(int inFd, int outFd, TerminalCapabilities capabilities)
    : inFd_(inFd),
      outFd_(outFd),
      inIsTerminal_(isatty(inFd) == 1),
      outIsTerminal_(isatty(outFd) == 1),
      traits_{.program = "quadrell",
              .place = "terminal",
              .keyboardIsConsole = inIsTerminal_,
              .showsScreen = outIsTerminal_,
              .blinksText = true,
              .blinksCursor = true},
      renderer_(std::move(capabilities)),
      modes_(outFd, PlainClear(Capabilities().dialect)),
      signals_(modes_) {
  decoder_.UseKeyStrings(Capabilities().keys);
  if (!Capabilities().glyphs.utf8()) {
    decoder_.UseEightBitInput(Capabilities().glyphs);
  }
  try {
    TakeOver();
  } catch (...) {
    modes_.Finish();
    throw;
  }
}

// Every setting is recorded as it is made. Their ways back are written in
// the reverse order: the end of a cut-off frame, the cursor shape, the
// cursor shown, plain colours, autowrap on, then the keyboard as it was.
void TerminalDevice::TakeOver() {
  if (inIsTerminal_) {
    termios raw{};
    if (tcgetattr(inFd_, &raw) == 0) {
      cfmakeraw(&raw);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      modes_.SetTermios(inFd_, raw);
    }
  }
  // Everything in the entry's words; what it lacks is left as it is.
  const TerminalDialect& dialect = Capabilities().dialect;
  modes_.SendWith(startBytes_, dialect.autowrapOff(), dialect.autowrapOn());
  if (!Capabilities().keypadOn.empty()) {
    modes_.SendWith(startBytes_, Capabilities().keypadOn, Capabilities().keypadOff);
  }
  if (!Capabilities().glyphs.utf8() || !Capabilities().lineDrawing.on.empty()) {
    modes_.SendWith(startBytes_, dialect.enableLineDrawing(), {});
  }
  modes_.Record(dialect.plainAttributes());
  modes_.Record(dialect.normalCursor());
  shapeUndo_ = modes_.Record(dialect.DefaultShape());
  if (Capabilities().synchronizedOutput || Capabilities().answersQuestions) {
    // The entry's Sync, or the extension the terminal may answer for.
    modes_.Record(dialect.endUpdate().empty() ? std::string(kEndSynchronizedUpdate)
                                              : dialect.endUpdate());
  }
  if (inIsTerminal_ && outIsTerminal_ && Capabilities().answersQuestions) {
    AskQuestions();
  }
}

// The answers are read with the keys; the first frame does not wait for
// them. Until the terminal says it knows synchronized output, frames go out
// without it. The questions go out with the first frame of the screen,
// after its clear (see Present).
void TerminalDevice::AskQuestions() {
  std::string questions;
  if (!Capabilities().synchronizedOutput) {
    questions += kSynchronizedOutputQuestion;
  }
  questions += kKeyboardQuestion;
  if (Capabilities().glyphs.utf8()) {
    // The box glyph, then the same from the line-drawing set, each followed
    // by the question where the cursor went; the cells are painted again
    // in the same write.
    const std::string probePlace = Capabilities().dialect.MoveTo(Position{kScreenRows, 1});
    questions += probePlace;
    questions += Capabilities().glyphs.Text(kWidthProbeCode);
    questions += kCursorPositionQuestion;
    questions += probePlace;
    questions += GlyphSet::Utf8WithLineDrawingText(Capabilities().lineDrawing, kWidthProbeCode);
    questions += kCursorPositionQuestion;
  }
  if (Capabilities().dialect.cursorShapes() == CursorShapes::kStyle) {
    questions += kCursorShapeQuestion;
    shapeReply_.Expect();
  }
  questions_ = std::move(questions);
}

TerminalDevice::~TerminalDevice() {
  try {
    TakeShapeAnswerIfThere();
  } catch (...) {
    // The terminal is given back below whatever happened before.
  }
  modes_.Finish();
}

// The size always comes from the terminal; output that is no terminal is
// taken to fit.
ConsoleSize TerminalDevice::Size() {
  const std::optional<ConsoleSize> size =
      outIsTerminal_ ? ReadTerminalSize(outFd_) : std::optional<ConsoleSize>{};
  return size.value_or(ConsoleSize{kScreenColumns, kScreenRows});
}

std::optional<Stop> TerminalDevice::Present(const Frame& frame) {
  if (gone_ || modes_.suspended()) {
    return gone_;
  }
  std::string bytes = std::exchange(startBytes_, {});
  if (std::exchange(bell_, false)) {
    bytes += Capabilities().dialect.bell();
  }
  if (frame.notice.empty()) {
    if (!shownNotice_.empty()) {
      bytes += PlainClear(Capabilities().dialect);  // the notice goes, whatever the width was
      renderer_.Invalidate();
      shownNotice_.clear();
    }
    bytes += renderer_.Render(frame, frame.scrolls);
    if (!questions_.empty()) {
      bytes += std::exchange(questions_, {});
      renderer_.Forget(Position{kScreenRows, 1}, kWidthProbeCells);
      bytes += renderer_.Render(frame, 0);
    }
  } else if (frame.notice != shownNotice_) {
    // The one resize request is only a hint that many terminals ignore,
    // and an extension of xterm's: only where the entry says XT.
    if (!resizeAsked_ && Capabilities().answersQuestions) {
      bytes += kResizeRequest;
      resizeAsked_ = true;
    }
    bytes += NoticeBytes(Capabilities().dialect, frame.notice);
    shownNotice_ = frame.notice;
  }
  modes_.SetClearAtEnd(!shownNotice_.empty());
  if (!bytes.empty() && !WriteAll(outFd_, bytes)) {
    gone_ = WriteFailure(errno, outIsTerminal_);
    return gone_;
  }
  const std::pair cursor{frame.cursorRow, frame.cursorColumn};
  if (cursor != finalCursor_) {
    modes_.SetFinalCursor(Capabilities().dialect.MoveTo(Position{cursor.first, cursor.second}));
    finalCursor_ = cursor;
  }
  return std::nullopt;
}

// One wait: what came in, a resize or a repaint after a continue, the pause
// that decides a lone Esc, or the timeout.
Input TerminalDevice::Wait(std::optional<std::chrono::milliseconds> timeout) {
  Input input;
  if (AwaitForeground()) {
    input.resized = true;
    return input;
  }
  int timeoutMs = timeout ? static_cast<int>(timeout->count()) : -1;
  const bool pauseDecides = decoder_.Incomplete() || shapeReply_.Holding();
  if (pauseDecides && !inputEnded_ && (timeoutMs < 0 || timeoutMs > kEscDelayMs)) {
    timeoutMs = kEscDelayMs;
  }
  switch (WaitFor(timeoutMs, !inputEnded_)) {
    case Woken::kSignal:
      input.resized = OnSignals();
      break;
    case Woken::kInput:
      ReadInput(input);
      break;
    case Woken::kPause:
      ResolvePause(input);
      break;
  }
  return input;
}

TerminalDevice::Woken TerminalDevice::WaitFor(int timeoutMs, bool keyboard) {
  pollfd fds[2] = {{signals_.fd(), POLLIN, 0}, {inFd_, POLLIN, 0}};
  const int ready = poll(fds, keyboard ? 2 : 1, timeoutMs);
  if (ready < 0) {
    return Woken::kSignal;  // interrupted: the signal pipe says by what
  }
  if (ready == 0) {
    return Woken::kPause;
  }
  return fds[0].revents != 0 ? Woken::kSignal : Woken::kInput;
}

// A program continued in the background (the shell's bg) leaves the
// terminal alone. Wanting a key there stops it, as reading the terminal from
// the background does, so that the shell shows it stopped; the shell's fg
// continues it, and the handler of that continue makes the settings again.
// True when the whole screen must be painted again.
bool TerminalDevice::AwaitForeground() {
  bool repaint = false;
  while (modes_.suspended()) {
    modes_.TryResume();
    if (!modes_.suspended()) {
      renderer_.Invalidate();
      shownNotice_.clear();
      return true;
    }
    kill(0, SIGTTIN);
    if (modes_.suspended() && WaitFor(kForegroundRetryMs, false) == Woken::kSignal) {
      repaint = OnSignals() || repaint;
    }
  }
  return repaint;
}

void TerminalDevice::ReadInput(Input& input) {
  char buffer[4096];
  const ssize_t count = read(inFd_, buffer, sizeof buffer);
  if (count > 0) {
    Feed(std::string_view(buffer, static_cast<std::size_t>(count)));
    TakeKeys(input);
  } else if (count == 0) {
    EndOfInput(input, 0);
  } else if (errno != EINTR && errno != EAGAIN) {
    EndOfInput(input, errno);
  }
}

void TerminalDevice::Feed(std::string_view bytes) {
  std::string translated;
  if (!inIsTerminal_) {
    translated = pipedLineEnds_.Translate(bytes);
    bytes = translated;
  }
  const bool wasExpecting = shapeReply_.expecting();
  decoder_.Add(shapeReply_.Filter(bytes));
  if (wasExpecting && shapeReply_.answered() && !shapeReply_.restore().empty()) {
    modes_.ReplaceUndo(shapeUndo_, shapeReply_.restore());
  }
}

void TerminalDevice::TakeKeys(Input& input) {
  while (const std::optional<Key> key = decoder_.Next()) {
    input.keys.push_back(*key);
  }
  while (const std::optional<TerminalReport> report = decoder_.NextReport()) {
    if (report->mode == kSynchronizedOutputMode && report->Known()) {
      renderer_.UseSynchronizedOutput();
    }
    if (report->mode == TerminalReport::kCursorPosition && Capabilities().glyphs.utf8()) {
      TakeWidthAnswer(report->value > 2);
    }
    // Esc then comes as a sequence of its own, so a lone Esc needs no pause.
    if (report->mode == TerminalReport::kKeyboardFlags && !keyboardEnhanced_) {
      modes_.Send(kUnambiguousKeys, kPreviousKeys);
      keyboardEnhanced_ = true;
    }
  }
}

// The answers to the two width probes, in order. A box glyph that took two
// cells: boxes from the line-drawing set; where its glyphs take two cells
// as well (a terminal that shows every ambiguous glyph wide), plain ASCII
// stand-ins, which are one cell everywhere.
void TerminalDevice::TakeWidthAnswer(bool wide) {
  ++widthAnswers_;
  if (widthAnswers_ == 1 && wide) {
    renderer_.UseGlyphs(GlyphSet::Utf8WithLineDrawing(Capabilities().lineDrawing));
    wideGlyphs_ = true;
  } else if (widthAnswers_ == 2 && wide && wideGlyphs_) {
    renderer_.UseGlyphs(GlyphSet::Utf8WithLineDrawing(LineDrawing{}));
  }
}

// Nothing came for the Esc delay: what was held back is decided now.
void TerminalDevice::ResolvePause(Input& input) {
  decoder_.Add(shapeReply_.Release());
  decoder_.Timeout();
  TakeKeys(input);
}

// The keys held back so far are decided, then the keyboard is not read
// again.
void TerminalDevice::EndOfInput(Input& input, int error) {
  inputEnded_ = true;
  ResolvePause(input);
  input.stop = ReadFailure(error, inIsTerminal_);
}

std::optional<Stop> TerminalDevice::Discard() {
  shapeReply_.Release();
  if (decoder_.Incomplete()) {
    decoder_.Timeout();
  }
  while (decoder_.Next()) {
  }
  if (inputEnded_) {
    return std::nullopt;
  }
  if (inIsTerminal_) {
    tcflush(inFd_, TCIFLUSH);
    return std::nullopt;
  }
  for (int reads = 0; reads < kMaxDiscardReads && Readable(inFd_); ++reads) {
    char buffer[4096];
    const ssize_t count = read(inFd_, buffer, sizeof buffer);
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) {
      Input ended;
      EndOfInput(ended, count == 0 ? 0 : errno);
      return ended.stop;
    }
  }
  return std::nullopt;
}

// After a resize or a resume the terminal may show anything: the whole
// screen is painted again. True when that is so.
bool TerminalDevice::OnSignals() {
  const SignalPipe::Received received = signals_.Drain();
  if (received.resized || received.continued) {
    renderer_.Invalidate();
    shownNotice_.clear();
    return true;
  }
  return false;
}

// An answer about the cursor shape that has come by the end is taken, so
// that the terminal's own shape goes back; nothing waits for one that has
// not (the default shape goes back then).
void TerminalDevice::TakeShapeAnswerIfThere() {
  if (shapeReply_.expecting() && !shapeReply_.answered() && !inputEnded_ && !gone_ &&
      Readable(inFd_)) {
    Input ignored;
    ReadInput(ignored);
  }
}

}  // namespace quadrell
