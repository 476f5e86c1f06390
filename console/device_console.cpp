#include "console/device_console.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "console/blink_timing.h"
#include "console/endings.h"

namespace quadrell {
namespace {

bool IsBreak(const Key& key) {
  return key.IsChar(3) || key.Is(ExtendedKey::kBreak);
}

DeviceConsole::Clock SteadyClock() {
  const auto start = std::chrono::steady_clock::now();
  return [start] {
    const auto since = std::chrono::steady_clock::now() - start;
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  };
}

}  // namespace

DeviceConsole::DeviceConsole(Device& device, Clock clock)
    : device_(device), traits_(device.traits()), clock_(clock ? std::move(clock) : SteadyClock()) {
  CheckSize();
}

void DeviceConsole::PutCell(int row, int column, Cell cell) {
  if (row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns) {
    wanted_.cells[row - 1][column - 1] = cell;
  }
}

void DeviceConsole::ScrollUp(std::uint8_t attribute) {
  std::move(wanted_.cells.begin() + 1, wanted_.cells.begin() + kScrollRegionLastRow,
            wanted_.cells.begin());
  wanted_.cells[kScrollRegionLastRow - 1].fill(Cell{' ', attribute});
  ++wanted_.scrolls;
}

void DeviceConsole::FillRows(int firstRow, int lastRow, std::uint8_t attribute) {
  for (int row = std::max(firstRow, 1); row <= std::min(lastRow, kScreenRows); ++row) {
    wanted_.cells[row - 1].fill(Cell{' ', attribute});
  }
}

void DeviceConsole::SetCursor(int row, int column, CursorShape shape) {
  wanted_.cursorRow = std::clamp(row, 1, kScreenRows);
  wanted_.cursorColumn = std::clamp(column, 1, kScreenColumns);
  wanted_.cursorShape = shape;
}

bool DeviceConsole::KeyReady() {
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

Key DeviceConsole::ReadKey() {
  for (;;) {
    if (KeyReady()) {
      // Keys from a file or a pipe all wait at once; each read still shows
      // its screen, so that a script's output holds every step.
      if (!traits_.keyboardIsConsole) {
        Present();
      }
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    // Keys held at the notice wait for a resize, but not on a console that
    // has gone away.
    if (inputStop_ && (keys_.empty() || traits_.keyboardIsConsole)) {
      throw EndingOf(*inputStop_, traits_);
    }
    Present();
    Take(device_.Wait(UntilBlinkChange()));
  }
}

void DeviceConsole::DiscardKeys() {
  keys_.clear();
  if (!inputStop_) {
    if (const std::optional<Stop> stop = device_.Discard()) {
      TakeStop(*stop);
    }
  }
}

void DeviceConsole::WaitBriefly(std::chrono::milliseconds duration) {
  Present();
  const std::uint64_t end = clock_() + static_cast<std::uint64_t>(duration.count());
  for (std::uint64_t now = clock_(); now < end && !inputStop_; now = clock_()) {
    std::chrono::milliseconds timeout(end - now);
    if (const auto blink = UntilBlinkChange()) {
      timeout = std::min(timeout, *blink);
    }
    Take(device_.Wait(timeout));
    Present();
  }
}

void DeviceConsole::Report(std::string line) {
  reports_.push_back(std::string(traits_.program) + ": " + line);
}

// Everything goes to the device in one frame, the bell first.
void DeviceConsole::Present() {
  if (outputStop_) {
    throw EndingOf(*outputStop_, traits_);
  }
  // Only a device that leaves the blink to the console looks at the phases.
  if (!traits_.blinksText || !traits_.blinksCursor) {
    wanted_.blink = PhasesAt(clock_());
  }
  if (bell_) {
    device_.Ring();
    bell_ = false;
  }
  const std::optional<Stop> stop = device_.Present(wanted_);
  wanted_.scrolls = 0;
  if (stop) {
    outputStop_ = stop;
    throw EndingOf(*stop, traits_);
  }
}

void DeviceConsole::Take(Input input) {
  keys_.insert(keys_.end(), input.keys.begin(), input.keys.end());
  if (input.resized) {
    CheckSize();
  }
  if (input.stop) {
    TakeStop(*input.stop);
  }
}

// A signal ends the run at once; a keyboard that ended still has its keys
// read first.
void DeviceConsole::TakeStop(const Stop& stop) {
  if (stop.cause == Stop::Cause::kSignal) {
    throw EndingOf(stop, traits_);
  }
  if (!inputStop_) {
    inputStop_ = stop;
  }
}

void DeviceConsole::CheckSize() {
  size_ = traits_.showsScreen ? device_.Size() : ConsoleSize{kScreenColumns, kScreenRows};
  fits_ = HoldsScreen(size_);
  wanted_.notice.clear();
  if (!fits_) {
    wanted_.notice = SizeNoticeLines(size_, traits_.place);
  }
}

// The next moment a blink phase that this device leaves to the console
// changes; none when nothing shown blinks.
std::optional<std::chrono::milliseconds> DeviceConsole::UntilBlinkChange() const {
  if (!traits_.showsScreen || !fits_) {
    return std::nullopt;
  }
  const bool text = !traits_.blinksText && HasBlinkingCell(wanted_.cells);
  const bool cursor = !traits_.blinksCursor && wanted_.cursorShape != CursorShape::kHidden;
  if (!text && !cursor) {
    return std::nullopt;
  }
  const std::uint64_t now = clock_();
  const std::uint64_t next = NextPhaseChange(now, text, cursor);
  if (next == 0) {
    return std::nullopt;
  }
  return std::chrono::milliseconds(next > now ? next - now : 0);
}

}  // namespace quadrell
