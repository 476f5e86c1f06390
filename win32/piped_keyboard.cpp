#include "win32/piped_keyboard.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "win32/system_message.h"

namespace quadrell {
namespace {

constexpr DWORD kPieceSize = 4096;
// A pipe kept full must not hold one wait, nor a discard, forever.
constexpr int kMaxPieces = 16;
constexpr DWORD kPipeLook = 20;

Stop RanOut() {
  return Stop{.cause = Stop::Cause::kInputEnded, .signal = 0, .detail = {}};
}

// A pipe whose writer has gone and a file read to its end have ended; any
// other error is a failure, in the system's words.
Stop EndAfter(DWORD error) {
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
    return RanOut();
  }
  return Stop{.cause = Stop::Cause::kInputFailed, .signal = 0, .detail = SystemMessage(error)};
}

bool CannotLook(DWORD error) {
  return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
}

bool IsHandle(HANDLE in) {
  return in != nullptr && in != INVALID_HANDLE_VALUE;
}

}  // namespace

PipedKeyboard::PipedKeyboard(HANDLE in)
    : in_(in), isPipe_(IsHandle(in) && GetFileType(in) == FILE_TYPE_PIPE), canLook_(isPipe_) {}

Input PipedKeyboard::Read() {
  Input input;
  if (ended_) {
    return input;
  }
  if (!IsHandle(in_)) {
    End(input, RanOut());  // no standard input at all
  }
  for (int pieces = 0; pieces < kMaxPieces && !ended_ && ReadPiece(input); ++pieces) {
  }
  // A lone Esc at the end of what has come is the Esc key when nothing
  // more is there yet.
  if (!ended_ && isPipe_ && NothingWaiting()) {
    keys_.End();
  }
  while (const std::optional<Key> key = keys_.Next()) {
    input.keys.push_back(*key);
  }
  return input;
}

bool PipedKeyboard::ReadPiece(Input& input) {
  DWORD wanted = kPieceSize;
  if (canLook_) {
    DWORD available = 0;
    if (!PeekNamedPipe(in_, nullptr, 0, nullptr, &available, nullptr)) {
      const DWORD error = GetLastError();
      if (!CannotLook(error)) {
        End(input, EndAfter(error));
        return false;
      }
      canLook_ = false;
    } else if (available == 0) {
      return false;
    } else {
      wanted = std::min(available, kPieceSize);
    }
  }
  std::array<char, kPieceSize> buffer{};
  DWORD count = 0;
  if (!ReadFile(in_, buffer.data(), wanted, &count, nullptr)) {
    End(input, EndAfter(GetLastError()));
    return false;
  }
  if (count == 0) {
    End(input, RanOut());
    return false;
  }
  keys_.Add(std::string_view(buffer.data(), count));
  // A second read of a pipe nothing can look into might wait.
  return !isPipe_ || canLook_;
}

bool PipedKeyboard::NothingWaiting() {
  DWORD available = 0;
  return !canLook_ || !PeekNamedPipe(in_, nullptr, 0, nullptr, &available, nullptr) ||
         available == 0;
}

// Whatever the decoder holds is decided now.
void PipedKeyboard::End(Input& input, Stop stop) {
  ended_ = true;
  keys_.End();
  input.stop = std::move(stop);
}

DWORD PipedKeyboard::LookAgainAfter() const {
  if (ended_) {
    return INFINITE;
  }
  return canLook_ ? kPipeLook : 0;
}

// Only what is there now: a read that might wait is left for the next
// wait. A file holds everything up to its end at once, all of it typed
// ahead.
std::optional<Stop> PipedKeyboard::Discard() {
  keys_.Discard();
  Input dropped;
  for (int pieces = 0;
       pieces < kMaxPieces && !ended_ && (canLook_ || !isPipe_) && ReadPiece(dropped); ++pieces) {
    keys_.Discard();
  }
  return dropped.stop;
}

}  // namespace quadrell
