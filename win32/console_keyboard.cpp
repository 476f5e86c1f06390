#include "win32/console_keyboard.h"

#include <algorithm>
#include <array>

#include "win32/key_events.h"
#include "win32/system_message.h"

namespace quadrell {
namespace {

constexpr DWORD kEventsPerRead = 64;
// A flood of events is read in pieces, each in a wait of its own.
constexpr int kMaxReads = 16;
// A key held down arrives as one event with a repeat count.
constexpr WORD kMaxRepeat = 255;

constexpr Key kBreakKey = Key::Extended(ExtendedKey::kBreak);

Stop ReadFailed() {
  return Stop{.cause = Stop::Cause::kInputFailed, .signal = 0, .detail = LastSystemMessage()};
}

}  // namespace

Input ConsoleKeyboard::Read(int breaksSignalled) {
  Input input;
  if (breaksSignalled > breaksGiven_) {
    breaksGiven_ = breaksSignalled;
    input.keys.push_back(kBreakKey);
  }
  std::array<INPUT_RECORD, kEventsPerRead> records{};
  for (int reads = 0; reads < kMaxReads; ++reads) {
    DWORD waiting = 0;
    DWORD count = 0;
    if (!GetNumberOfConsoleInputEvents(in_, &waiting) ||
        (waiting > 0 &&
         !ReadConsoleInputW(in_, records.data(), std::min(waiting, kEventsPerRead), &count))) {
      input.stop = ReadFailed();
      break;
    }
    if (waiting == 0) {
      break;
    }
    for (DWORD i = 0; i < count; ++i) {
      Take(records[i], input);
    }
  }
  return input;
}

void ConsoleKeyboard::Take(const INPUT_RECORD& record, Input& input) {
  if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
    input.resized = true;
  } else if (record.EventType == KEY_EVENT) {
    if (const std::optional<Key> key = TranslateKeyEvent(record.Event.KeyEvent)) {
      const WORD repeat = std::clamp<WORD>(record.Event.KeyEvent.wRepeatCount, 1, kMaxRepeat);
      for (WORD n = 0; n < repeat; ++n) {
        TakeKey(*key, input.keys);
      }
    }
  }
}

// Ctrl+C is a key event alone, the console's processing of it being off;
// Ctrl+Break may be its control event as well.
void ConsoleKeyboard::TakeKey(Key key, std::vector<Key>& keys) {
  if (key == kBreakKey) {
    ++breakKeys_;
    if (breakKeys_ <= breaksGiven_) {
      return;  // its control event came first
    }
    breaksGiven_ = breakKeys_;
  }
  keys.push_back(key);
}

std::optional<Stop> ConsoleKeyboard::Discard(int breaksSignalled) {
  breaksGiven_ = std::max(breaksGiven_, breaksSignalled);
  if (!FlushConsoleInputBuffer(in_)) {
    return ReadFailed();
  }
  return std::nullopt;
}

}  // namespace quadrell
