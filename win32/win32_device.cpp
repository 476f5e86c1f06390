#include "win32/win32_device.h"

#include <algorithm>

#include "win32/console_cells.h"
#include "win32/system_message.h"

namespace quadrell {
namespace {

using std::chrono::milliseconds;

// How often a wait looks again, while the notice stands, at the window:
// made larger without its buffer, it sends no event.
constexpr milliseconds kWindowLook{250};

bool SameSize(ConsoleSize a, ConsoleSize b) {
  return a.columns == b.columns && a.rows == b.rows;
}

}  // namespace

Win32Device::Win32Device()
    : Win32Device(GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE)) {}

// Keys come as events without line editing, echo or Ctrl+C as a signal;
// the size changes come with them. The output is written as cells, so
// only the bell goes out as text: processed, so that BEL rings.
Win32Device::Win32Device(HANDLE in, HANDLE out)
    : in_(in),
      out_(out),
      settings_(in, out),
      control_(settings_.inIsConsole()),
      traits_{.program = "quadrell",
              .place = "console window",
              .keyboardIsConsole = settings_.inIsConsole(),
              .showsScreen = settings_.outIsConsole(),
              .blinksText = false,
              .blinksCursor = true},
      output_(out),
      consoleKeys_(in),
      pipedKeys_(in) {
  settings_.SetInputMode(ENABLE_WINDOW_INPUT);
  settings_.SetOutputMode(ENABLE_PROCESSED_OUTPUT);
  settings_.SetCursor(CursorInfo(CursorShape::kHidden));
  settings_.SetColourTable(StandardColourTable());
}

ConsoleSize Win32Device::Size() {
  reportedSize_ = output_.WindowSize().value_or(reportedSize_);
  return reportedSize_;
}

std::optional<Stop> Win32Device::Present(const Frame& frame) {
  if (!traits_.showsScreen) {
    return std::nullopt;
  }
  noticeShown_ = !frame.notice.empty();
  return output_.Show(frame);
}

Input Win32Device::Wait(std::optional<milliseconds> timeout) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    Input input = Collect();
    if (!input.keys.empty() || input.resized || input.stop) {
      return input;
    }
    std::optional<milliseconds> left;
    if (timeout) {
      left = *timeout -
             std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
      if (left->count() <= 0) {
        return input;
      }
    }
    if (!Pause(left)) {
      input.stop =
          Stop{.cause = Stop::Cause::kInputFailed, .signal = 0, .detail = LastSystemMessage()};
      return input;
    }
  }
}

// What has come, without waiting: an ending a control event asked for
// (once), else the keyboard's keys, and whether the window's size is no
// longer the one last reported.
Input Win32Device::Collect() {
  Input input;
  if (const std::optional<Stop> ending = control_.stop(); ending && !endingTaken_) {
    endingTaken_ = true;
    input.stop = ending;
    return input;
  }
  if (!keyboardStopped_) {
    input = traits_.keyboardIsConsole ? consoleKeys_.Read(control_.breaks()) : pipedKeys_.Read();
    keyboardStopped_ = input.stop.has_value();
  }
  if (traits_.showsScreen) {
    if (const std::optional<ConsoleSize> size = output_.WindowSize()) {
      input.resized = input.resized || !SameSize(*size, reportedSize_);
    }
  }
  return input;
}

// Until something may have come or `left` has passed; false when the wait
// itself failed.
bool Win32Device::Pause(std::optional<milliseconds> left) {
  milliseconds wait = left.value_or(milliseconds(INFINITE));
  if (noticeShown_) {
    wait = std::min(wait, kWindowLook);
  }
  auto ms = static_cast<DWORD>(std::max<milliseconds::rep>(wait.count(), 0));
  if (traits_.keyboardIsConsole && !keyboardStopped_) {
    const HANDLE handles[2] = {in_, control_.wake()};
    return WaitForMultipleObjects(2, handles, FALSE, ms) != WAIT_FAILED;
  }
  if (!traits_.keyboardIsConsole) {
    ms = std::min(ms, pipedKeys_.LookAgainAfter());
  }
  return WaitForSingleObject(control_.wake(), ms) != WAIT_FAILED;
}

std::optional<Stop> Win32Device::Discard() {
  if (keyboardStopped_) {
    return std::nullopt;
  }
  std::optional<Stop> stop =
      traits_.keyboardIsConsole ? consoleKeys_.Discard(control_.breaks()) : pipedKeys_.Discard();
  keyboardStopped_ = stop.has_value();
  return stop;
}

// Only a console rings; a bell written to a file would be a byte in it.
void Win32Device::Ring() {
  if (traits_.showsScreen) {
    DWORD written = 0;
    WriteConsoleW(out_, L"\a", 1, &written, nullptr);
  }
}

}  // namespace quadrell
