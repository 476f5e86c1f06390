// The device of the tests: it keeps the last frame it was given, counts its
// bells, and types keys from a script. Keys come in bursts: the keys of one
// burst arrive together (a paste), separate bursts one after another. A
// wait for keys that the script no longer has throws KeysExhausted, so a
// test never hangs and can look at the screen as it stood at that wait. A
// wait with a timeout passes its time on the device's own clock at once.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "console/device.h"

namespace quadrell {

class KeysExhausted : public std::runtime_error {
 public:
  KeysExhausted() : std::runtime_error("the scripted keys ran out") {}
};

class MemoryDevice : public Device {
 public:
  void AddBurst(std::vector<Key> keys);
  // The device is `size` from the next wait on.
  void Resize(ConsoleSize size);
  // Once the script has run out, the next wait reports `stop` instead of
  // throwing KeysExhausted.
  void StopWhenKeysRunOut(Stop stop) { stopAtEnd_ = std::move(stop); }
  // Every present from now on fails with `stop`.
  void FailPresents(Stop stop) { presentStop_ = std::move(stop); }
  void SetTraits(DeviceTraits traits) { traits_ = traits; }
  // Called with every frame presented, for a measurement that takes them.
  void OnPresent(std::function<void(const Frame&)> taker) { onPresent_ = std::move(taker); }

  const DeviceTraits& traits() const override { return traits_; }
  ConsoleSize Size() override { return size_; }
  std::optional<Stop> Present(const Frame& frame) override;
  Input Wait(std::optional<std::chrono::milliseconds> timeout) override;
  std::optional<Stop> Discard() override;
  void Ring() override { ++rings_; }

  // The device's clock, in milliseconds: only timed waits move it.
  std::uint64_t now() const { return now_; }
  const Frame& shown() const { return shown_; }
  int presents() const { return presents_; }
  int rings() const { return rings_; }
  int discards() const { return discards_; }
  // Keys handed to the console so far.
  int keysGiven() const { return keysGiven_; }
  std::size_t keysLeft() const;

 private:
  DeviceTraits traits_;
  ConsoleSize size_{kScreenColumns, kScreenRows};
  bool resized_ = false;
  std::deque<std::vector<Key>> bursts_;
  std::optional<Stop> stopAtEnd_;
  std::optional<Stop> presentStop_;
  Frame shown_;
  std::uint64_t now_ = 0;
  int presents_ = 0;
  int rings_ = 0;
  int discards_ = 0;
  int keysGiven_ = 0;
  std::function<void(const Frame&)> onPresent_;
};

}  // namespace quadrell
