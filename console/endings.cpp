/*
 * Maps each cause of a device stop to an exit status and a message, returned as an exception for
 * DeviceConsole to throw.
 */
#include "console/endings.h"

namespace quadrell {

DeviceStop EndingOf(const Stop& stop, const DeviceTraits& traits) {
  // Copied because a string_view cannot be joined to a literal with +.
  const std::string program(traits.program);
  switch (stop.cause) {
    case Stop::Cause::kInputEnded:
      return {kDeviceFailedStatus, program + ": standard input ended"};
    case Stop::Cause::kInputFailed:
      return {kDeviceFailedStatus, program + ": cannot read standard input: " + stop.detail};
    case Stop::Cause::kClosed:
      return {kClosedStatus, program + ": the " + std::string(traits.place) + " was closed"};
    case Stop::Cause::kOutputClosed:
      return {kOutputClosedStatus, program + ": standard output was closed"};
    case Stop::Cause::kOutputFailed:
      return {kDeviceFailedStatus, program + ": cannot write the screen: " + stop.detail};
    case Stop::Cause::kSignal:
      break;
  }
  // Signal 15 gives 143; the empty message makes RunOnDevice print no line for it.
  return {128 + stop.signal, ""};
}

}  // namespace quadrell
