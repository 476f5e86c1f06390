/*
 * Plays scripted key bursts to its caller through Wait and keeps the last frame that Present
 * accepted, without sleeping or touching a real console.
 */
#include "console/memory_device.h"

#include <utility>

namespace quadrell {

void MemoryDevice::AddBurst(std::vector<Key> keys) {
  // An empty burst would make an untimed Wait return with no keys, resize or stop.
  if (!keys.empty()) {
    bursts_.push_back(std::move(keys));
  }
}

void MemoryDevice::Resize(ConsoleSize size) {
  size_ = size;
  resized_ = true;
}

std::optional<Stop> MemoryDevice::Present(const Frame& frame) {
  // A failed present leaves the shown frame and the count as they were.
  if (presentStop_) {
    return presentStop_;
  }
  shown_ = frame;
  ++presents_;
  if (onPresent_) {
    onPresent_(frame);
  }
  return std::nullopt;
}

Input MemoryDevice::Wait(std::optional<std::chrono::milliseconds> timeout) {
  Input input;
  // A resize is reported once and alone; the clock and the bursts stay untouched until the next
  // wait.
  input.resized = std::exchange(resized_, false);
  if (input.resized) {
    return input;
  }
  // A timed wait gives no keys, even with bursts queued.
  if (timeout) {
    now_ += static_cast<std::uint64_t>(timeout->count());
    return input;
  }
  if (bursts_.empty()) {
    if (!stopAtEnd_) {
      throw KeysExhausted();
    }
    input.stop = stopAtEnd_;
    return input;
  }
  input.keys = std::move(bursts_.front());
  bursts_.pop_front();
  keysGiven_ += static_cast<int>(input.keys.size());
  return input;
}

std::optional<Stop> MemoryDevice::Discard() {
  // Queued bursts survive a discard.
  ++discards_;
  return std::nullopt;
}

std::size_t MemoryDevice::keysLeft() const {
  std::size_t count = 0;
  for (const auto& burst : bursts_) {
    count += burst.size();
  }
  return count;
}

}  // namespace quadrell
