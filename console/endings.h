// How a run ends when its device cannot go on: the exit status and the line
// for standard error, the same on every device.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "console/device.h"

namespace quadrell {

// Hang-up: the terminal, or the window that stood for it, went away.
inline constexpr int kClosedStatus = 128 + 1;
inline constexpr int kOutputClosedStatus = 128 + 13;
inline constexpr int kDeviceFailedStatus = 1;

// Ends the run from inside the console. Carries the exit status and an
// optional line for standard error.
class DeviceStop : public std::exception {
 public:
  DeviceStop(int status, std::string message) : status_(status), message_(std::move(message)) {}
  int status() const { return status_; }
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  int status_;
  std::string message_;
};

// The ending of `stop` on a device with `traits`: a signal ends with 128
// plus its number and no line; every other cause says what happened.
DeviceStop EndingOf(const Stop& stop, const DeviceTraits& traits);

}  // namespace quadrell
