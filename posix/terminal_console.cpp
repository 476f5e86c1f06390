#include "posix/terminal_console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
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
constexpr std::string_view kResizeRequest = "\033[8;25;80t";
// The box glyph whose width is asked: ═.
constexpr std::uint8_t kWidthProbeCode = 0xCD;

constexpr std::string_view kInputEndedMessage = "quadrell: standard input ended";
constexpr std::string_view kTerminalClosedMessage = "quadrell: the terminal was closed";
// A program in the background whose stop signal is ignored (an orphaned
// process group) looks at the terminal's owner again after this long.
constexpr int kForegroundRetryMs = 250;

bool IsBreak(const Key& key) {
  return key.IsChar(3) || key.Is(ExtendedKey::kBreak);
}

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
    // The box glyph, then the same from the line-drawing set, each followed
    // by the question where the cursor went; the first frame paints over
    // them.
    questions += kGlyphWidthProbePlace;
    questions += capabilities_.glyphs.Text(kWidthProbeCode);
    questions += kCursorPositionQuestion;
    questions += kGlyphWidthProbePlace;
    questions += GlyphSet::Utf8WithLineDrawing(capabilities_.lineDrawing).Text(kWidthProbeCode);
    questions += kCursorPositionQuestion;
  }
  if (capabilities_.cursorShapes == CursorShapes::kDecscusr) {
    questions += kCursorShapeQuestion;
    shapeReply_.Expect();
    shapeAnswerDeadline_ = Clock::now() + kShapeAnswerTime;
  }
  pending_ += questions;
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
  bell_ = true;
}

// Everything that changed goes out in one write. While the terminal is too
// small the frame is kept and the notice stands in its place; the keys wait
// meanwhile (ReadKey). While the program is stopped or in the background
// nothing is written.
void TerminalConsole::Present() {
  if (goneStatus_ != 0 || modes_.suspended()) {
    return;
  }
  std::string bytes;
  bytes.swap(pending_);
  if (bell_) {
    bytes += '\a';
    bell_ = false;
  }
  if (fits_) {
    bytes += renderer_.Render(wanted_, scrolls_);
  } else if (!noticeShown_) {
    bytes += NoticeBytes();
    noticeShown_ = true;
  }
  modes_.SetClearAtEnd(!fits_);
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

// The notice from the top-left corner, one row of it per terminal row.
std::string TerminalConsole::NoticeBytes() const {
  std::string bytes(kHideCursor);
  bytes += kPlainClear;
  int row = 1;
  for (const std::string& line : SizeNoticeLines(size_.value_or(ConsoleSize{}))) {
    bytes += "\033[" + std::to_string(row++) + ";1H" + line;
  }
  return bytes;
}

// The screen's output has gone away (a closed terminal or pipe): the run
// ends with nothing more on the screen, and a line on standard error where
// that is still open.
void TerminalConsole::ThrowIfGone() const {
  if (goneStatus_ != 0) {
    throw DeviceStop(goneStatus_, std::string(kTerminalClosedMessage));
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

// A key is handed on only while the screen can be seen: at the size notice
// a key would act on a screen nobody sees. A break is taken at once, and
// what was typed before it goes with it.
bool TerminalConsole::KeyReady() {
  if (fits_ || keys_.empty()) {
    return fits_ && !keys_.empty();
  }
  const auto found = std::find_if(keys_.begin(), keys_.end(), IsBreak);
  if (found == keys_.end()) {
    return false;
  }
  keys_.erase(keys_.begin(), found);
  return true;
}

Key TerminalConsole::ReadKey() {
  for (;;) {
    ThrowIfGone();
    if (KeyReady()) {
      // Keys from a file or a pipe all wait at once; each wait still shows
      // its screen, so that a script's output holds every step.
      if (!inIsTerminal_) {
        Present();
        ThrowIfGone();
      }
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (inputEnded_) {
      ResolvePause();
      // Keys held at the notice wait for a resize, but not on a terminal
      // that has hung up.
      if (keys_.empty() || (inIsTerminal_ && !KeyReady())) {
        throw DeviceStop(inputEndStatus_, inputEndMessage_);
      }
      if (KeyReady()) {
        continue;
      }
    }
    Present();
    ThrowIfGone();
    AwaitForeground();
    const bool pauseDecides = decoder_.Incomplete() || shapeReply_.Holding();
    switch (WaitFor(pauseDecides && !inputEnded_ ? kEscDelayMs : -1, !inputEnded_)) {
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
  return KeyReady();
}

// A program continued in the background (the shell's bg) leaves the
// terminal alone. Wanting a key there stops it, as reading the terminal from
// the background does, so that the shell shows it stopped; the shell's fg
// continues it, and the handler of that continue makes the settings again
// and asks for the repaint.
void TerminalConsole::AwaitForeground() {
  while (modes_.suspended()) {
    modes_.TryResume();
    if (!modes_.suspended()) {
      break;
    }
    kill(0, SIGTTIN);
    if (modes_.suspended() && WaitFor(kForegroundRetryMs, false) == Woken::kSignal) {
      OnSignals();
    }
  }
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
    if (report->mode == TerminalReport::kCursorPosition && capabilities_.glyphs.utf8()) {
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
void TerminalConsole::TakeWidthAnswer(bool wide) {
  ++widthAnswers_;
  if (widthAnswers_ == 1 && wide) {
    renderer_.UseGlyphs(GlyphSet::Utf8WithLineDrawing(capabilities_.lineDrawing));
    wideGlyphs_ = true;
  } else if (widthAnswers_ == 2 && wide && wideGlyphs_) {
    renderer_.UseGlyphs(GlyphSet::Utf8WithLineDrawing(LineDrawing{}));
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
    inputEndMessage_ = kTerminalClosedMessage;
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
