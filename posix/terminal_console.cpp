#include "posix/terminal_console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <utility>

#include "posix/fd_write.h"
#include "terminal/terminal_sequences.h"

namespace quadrell {
namespace {

using Clock = std::chrono::steady_clock;

// A lone Esc is the Esc key after this much silence.
constexpr int kEscDelayMs = 25;
// How long a terminal may take to say its cursor shape; one that has not
// answered by then gets the default shape back at the end.
constexpr std::chrono::milliseconds kShapeAnswerTime{100};
// A keyboard that is a pipe kept full must not hold DiscardKeys forever.
constexpr int kMaxDiscardReads = 16;

constexpr std::string_view kAutowrapOff = "\033[?7l";
constexpr std::string_view kAutowrapOn = "\033[?7h";
constexpr std::string_view kPlainColours = "\033[0m";
constexpr std::string_view kDefaultShape = "\033[0 q";
// Plain colours first, so that the clear does not paint in the program's.
constexpr std::string_view kPlainClear = "\033[0m\033[H\033[2J";
constexpr std::string_view kResizeRequest = "\033[8;25;80t";
// The box glyph whose width is asked: ═.
constexpr std::uint8_t kWidthProbeCode = 0xCD;

constexpr std::string_view kInputEndedMessage = "quadrell: standard input ended";

bool Readable(int fd) {
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, 0) > 0;
}

}  // namespace

TerminalConsole::TerminalConsole() : TerminalConsole(STDIN_FILENO, STDOUT_FILENO) {}

TerminalConsole::TerminalConsole(int inFd, int outFd, TerminalCapabilities capabilities)
    : inFd_(inFd),
      outFd_(outFd),
      inIsTerminal_(isatty(inFd) == 1),
      outIsTerminal_(isatty(outFd) == 1),
      interactive_(inIsTerminal_ && outIsTerminal_),
      capabilities_(std::move(capabilities)),
      modes_(outFd),
      signals_(modes_),
      renderer_(capabilities_) {
  decoder_.UseKeyStrings(capabilities_.keys);
  if (!capabilities_.glyphs.utf8()) {
    decoder_.UseEightBitInput(capabilities_.glyphs);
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
void TerminalConsole::TakeOver() {
  if (inIsTerminal_) {
    termios raw{};
    if (tcgetattr(inFd_, &raw) == 0) {
      cfmakeraw(&raw);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      modes_.SetTermios(inFd_, raw);
    }
  }
  modes_.Send(kAutowrapOff, kAutowrapOn);
  if (!capabilities_.keypadOn.empty()) {
    modes_.Send(capabilities_.keypadOn, capabilities_.keypadOff);
  }
  modes_.Record(kPlainColours);
  modes_.Send(kHideCursor, kShowCursor);
  if (capabilities_.cursorShapes == CursorShapes::kDecscusr) {
    shapeUndo_ = modes_.Record(kDefaultShape);
  } else if (capabilities_.cursorShapes == CursorShapes::kLinuxConsole) {
    modes_.Record(kLinuxDefaultCursor);
  }
  if (capabilities_.answersQuestions) {
    modes_.Record(kEndSynchronizedUpdate);
  }
  if (interactive_ && capabilities_.answersQuestions) {
    AskQuestions();
  }
  CheckSize();
}

// The answers are read with the keys; the first frame does not wait for
// them. Until the terminal says it knows synchronized output, frames go out
// without it.
void TerminalConsole::AskQuestions() {
  std::string questions(kSynchronizedOutputQuestion);
  questions += kKeyboardQuestion;
  if (capabilities_.glyphs.utf8()) {
    // The first frame paints over the probe glyph.
    questions += kGlyphWidthProbePlace;
    questions += capabilities_.glyphs.Text(kWidthProbeCode);
    questions += kCursorPositionQuestion;
  }
  if (capabilities_.cursorShapes == CursorShapes::kDecscusr) {
    questions += kCursorShapeQuestion;
    shapeReply_.Expect();
    shapeAnswerDeadline_ = Clock::now() + kShapeAnswerTime;
  }
  WriteAll(outFd_, questions);
}

TerminalConsole::~TerminalConsole() {
  try {
    Present();
    AwaitShapeAnswer();
  } catch (...) {
    // The terminal is given back below whatever happened to the last frame.
  }
  modes_.Finish();
}

void TerminalConsole::PutCell(int row, int column, Cell cell) {
  if (row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns) {
    wanted_.cells[row - 1][column - 1] = cell;
  }
}

void TerminalConsole::ScrollUp(std::uint8_t attribute) {
  std::move(wanted_.cells.begin() + 1, wanted_.cells.begin() + kScrollRegionLastRow,
            wanted_.cells.begin());
  wanted_.cells[kScrollRegionLastRow - 1].fill(Cell{' ', attribute});
  ++scrolls_;
}

void TerminalConsole::FillRows(int firstRow, int lastRow, std::uint8_t attribute) {
  for (int row = std::max(firstRow, 1); row <= std::min(lastRow, kScreenRows); ++row) {
    wanted_.cells[row - 1].fill(Cell{' ', attribute});
  }
}

void TerminalConsole::SetCursor(int row, int column, CursorShape shape) {
  wanted_.cursorRow = std::clamp(row, 1, kScreenRows);
  wanted_.cursorColumn = std::clamp(column, 1, kScreenColumns);
  wanted_.cursorShape = shape;
}

void TerminalConsole::Bell() {
  pending_ += '\a';
}

// Everything that changed goes out in one write. While the terminal is too
// small the frame is kept and the notice stands in its place. Keys are not
// held back meanwhile: the program goes on as it would, and whatever it drew
// shows as soon as the terminal is large enough. While the program is
// stopped nothing is written.
void TerminalConsole::Present() {
  if (goneStatus_ != 0 || modes_.suspended()) {
    return;
  }
  std::string bytes;
  bytes.swap(pending_);
  if (fits_) {
    bytes += renderer_.Render(wanted_, scrolls_);
  } else if (!noticeShown_) {
    bytes += kHideCursor;
    bytes += kPlainClear;
    bytes += SizeNotice(size_.value_or(ConsoleSize{}));
    noticeShown_ = true;
  }
  scrolls_ = 0;
  if (!bytes.empty() && !WriteAll(outFd_, bytes)) {
    goneStatus_ = 128 + (errno == EPIPE ? SIGPIPE : SIGHUP);
  }
  const std::pair cursor{wanted_.cursorRow, wanted_.cursorColumn};
  if (cursor != finalCursor_) {
    modes_.SetFinalCursor(cursor.first, cursor.second);
    finalCursor_ = cursor;
  }
}

// The screen's output has gone away (a closed terminal or pipe): the run
// ends quietly, since there is nowhere left to say anything.
void TerminalConsole::ThrowIfGone() const {
  if (goneStatus_ != 0) {
    throw TerminalStop(goneStatus_, "");
  }
}

void TerminalConsole::Flush() {
  Present();
  ThrowIfGone();
}

TerminalConsole::Woken TerminalConsole::WaitFor(int timeoutMs, bool keyboard) {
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

Key TerminalConsole::ReadKey() {
  for (;;) {
    ThrowIfGone();
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (inputEnded_) {
      ResolvePause();
      if (keys_.empty()) {
        throw TerminalStop(inputEndStatus_, inputEndMessage_);
      }
      continue;
    }
    Present();
    ThrowIfGone();
    const bool pauseDecides = decoder_.Incomplete() || shapeReply_.Holding();
    switch (WaitFor(pauseDecides ? kEscDelayMs : -1, true)) {
      case Woken::kSignal:
        OnSignals();
        break;
      case Woken::kInput:
        ReadInput();
        break;
      case Woken::kPause:
        ResolvePause();
        break;
    }
  }
}

// Waiting keys are those that came in with the keys already read: a paste
// or a burst typed ahead arrives in one read. Asking the keyboard again
// after every key would cost each keystroke a system call.
bool TerminalConsole::KeyWaiting() {
  return !keys_.empty();
}

void TerminalConsole::ReadInput() {
  char buffer[4096];
  const ssize_t count = read(inFd_, buffer, sizeof buffer);
  if (count > 0) {
    Feed(std::string_view(buffer, static_cast<std::size_t>(count)));
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    EndOfInput();
  }
}

void TerminalConsole::Feed(std::string_view bytes) {
  const bool wasExpecting = shapeReply_.expecting();
  decoder_.Add(shapeReply_.Filter(bytes));
  if (wasExpecting && shapeReply_.answered() && !shapeReply_.restore().empty()) {
    modes_.ReplaceUndo(shapeUndo_, shapeReply_.restore());
  }
  TakeKeys();
}

void TerminalConsole::TakeKeys() {
  while (const std::optional<Key> key = decoder_.Next()) {
    keys_.push_back(*key);
  }
  while (const std::optional<TerminalReport> report = decoder_.NextReport()) {
    if (report->mode == kSynchronizedOutputMode && report->Known()) {
      renderer_.UseSynchronizedOutput();
    }
    // A box glyph that took two cells: boxes from the line-drawing set.
    if (report->mode == TerminalReport::kCursorPosition && report->value > 2 &&
        capabilities_.glyphs.utf8() && !wideGlyphs_) {
      renderer_.UseGlyphs(GlyphSet::Utf8WithLineDrawing(capabilities_.lineDrawing));
      wideGlyphs_ = true;
    }
    // Esc then comes as a sequence of its own, so a lone Esc needs no pause.
    if (report->mode == TerminalReport::kKeyboardFlags && !keyboardEnhanced_) {
      modes_.Send(kUnambiguousKeys, kPreviousKeys);
      keyboardEnhanced_ = true;
    }
  }
}

// Nothing came for the Esc delay: what was held back is decided now.
void TerminalConsole::ResolvePause() {
  decoder_.Add(shapeReply_.Release());
  decoder_.Timeout();
  TakeKeys();
}

// A keyboard that is a file or a pipe ends the run with a line for standard
// error; a terminal that hung up ends it quietly, as its hang-up signal does.
void TerminalConsole::EndOfInput() {
  inputEnded_ = true;
  if (inIsTerminal_) {
    inputEndStatus_ = 128 + SIGHUP;
    inputEndMessage_.clear();
  } else {
    inputEndStatus_ = 1;
    inputEndMessage_ = kInputEndedMessage;
  }
}

void TerminalConsole::DiscardKeys() {
  keys_.clear();
  shapeReply_.Release();
  if (decoder_.Incomplete()) {
    decoder_.Timeout();
  }
  while (decoder_.Next()) {
  }
  if (inputEnded_) {
    return;
  }
  if (inIsTerminal_) {
    tcflush(inFd_, TCIFLUSH);
    return;
  }
  for (int reads = 0; reads < kMaxDiscardReads && Readable(inFd_); ++reads) {
    char buffer[4096];
    const ssize_t count = read(inFd_, buffer, sizeof buffer);
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) {
      EndOfInput();
      break;
    }
  }
}

void TerminalConsole::WaitBriefly(std::chrono::milliseconds duration) {
  Present();
  ThrowIfGone();
  const Clock::time_point end = Clock::now() + duration;
  for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now);
    if (WaitFor(static_cast<int>(left.count()), false) == Woken::kSignal) {
      OnSignals();
      Present();
      ThrowIfGone();
    }
  }
}

// After a resize or a resume the terminal may show anything: the whole
// screen is painted again.
void TerminalConsole::OnSignals() {
  const SignalPipe::Received received = signals_.Drain();
  if (received.resized || received.continued) {
    renderer_.Invalidate();
    noticeShown_ = false;
    CheckSize();
  }
}

// The size always comes from the terminal; the one resize request is only
// a hint that many terminals ignore.
void TerminalConsole::CheckSize() {
  if (!outIsTerminal_) {
    return;
  }
  const std::optional<ConsoleSize> size = ReadTerminalSize(outFd_);
  const bool fits = !size || HoldsScreen(*size);
  if (!fits && !resizeAsked_) {
    pending_ += kResizeRequest;
    resizeAsked_ = true;
  }
  if (fits && !fits_) {
    pending_ += kPlainClear;  // the notice goes, whatever the width was
    renderer_.Invalidate();
  }
  if (!fits && (fits_ || size->columns != size_->columns || size->rows != size_->rows)) {
    noticeShown_ = false;
  }
  fits_ = fits;
  size_ = size;
}

// At the end a terminal still has the rest of its answer time, so that its
// own cursor shape can be given back; keys read meanwhile are not used.
void TerminalConsole::AwaitShapeAnswer() {
  while (shapeReply_.expecting() && !inputEnded_ && goneStatus_ == 0) {
    const Clock::time_point now = Clock::now();
    if (now >= shapeAnswerDeadline_) {
      break;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(shapeAnswerDeadline_ - now);
    switch (WaitFor(static_cast<int>(left.count()), true)) {
      case Woken::kInput:
        ReadInput();
        break;
      case Woken::kSignal:
        signals_.Drain();
        break;
      case Woken::kPause:
        break;
    }
  }
}

}  // namespace quadrell
