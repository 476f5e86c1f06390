// A whole run of the program on a real device, whichever it is: the device
// made (taking its console over), the procedure run with the endings of a
// fatal stop or a break, and the device destroyed, giving everything back,
// before any line goes to standard error.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/console_device.h"

namespace quadrell {

// Ends the run from inside a device: its keyboard input ended, a signal
// asked the program to stop, or its terminal or window went away. Carries
// the exit status and an optional line for standard error.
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

// Returns the exit status. A failure of the device itself (it could not be
// opened, say) is one line on standard error naming `program`, status 1.
int RunOnDevice(std::string_view program,
                const std::function<std::unique_ptr<ConsoleDevice>()>& open,
                const std::function<int(Console&)>& procedure);

}  // namespace quadrell
