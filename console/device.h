// A device: what one platform alone can do to show the console and read its
// keyboard. Everything the same on every platform (the frame, the key queue
// and its rules, the notice, the bell, the blink clock, the endings) is the
// console's (DeviceConsole); a device only takes the platform over in its
// constructor, gives it back in its destructor, and in between:
//
//   Size     the cells the platform shows now
//   Present  shows a frame (how is its own business)
//   Wait     keys through its own key table, a resize, or why it stopped
//   Discard  drops the keys the platform holds
//   Ring     the bell
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/frame.h"
#include "console/key.h"
#include "console/size_notice.h"

namespace quadrell {

// Why a device cannot go on; the console turns it into the ending.
struct Stop {
  enum class Cause : std::uint8_t {
    kInputEnded,    // the keys from a file or a pipe ran out
    kInputFailed,   // the keyboard cannot be read; `detail` says why
    kClosed,        // the terminal hung up, or its window was closed
    kOutputClosed,  // the reader of the screen's pipe went away
    kOutputFailed,  // the screen cannot be written; `detail` says why
    kSignal,        // a signal asked the program to end
  };
  Cause cause = Cause::kInputEnded;
  int signal = 0;
  std::string detail;
};

struct Input {
  std::vector<Key> keys;
  // The platform's size may have changed.
  bool resized = false;
  std::optional<Stop> stop;
};

// What a device is, said once when it is made.
struct DeviceTraits {
  // The program's name, which begins its lines on standard error.
  std::string_view program = "quadrell";
  // What the user calls the thing that shows the screen: "terminal",
  // "console window", "window".
  std::string_view place = "terminal";
  // The keyboard is a console's (not a file or a pipe).
  bool keyboardIsConsole = true;
  // The screen is shown on a console (not sent to a file or a pipe).
  bool showsScreen = true;
  // Blinking text and the cursor blink without the console's clock.
  bool blinksText = true;
  bool blinksCursor = true;
};

class Device {
 public:
  virtual ~Device() = default;

  virtual const DeviceTraits& traits() const = 0;
  virtual ConsoleSize Size() = 0;
  // Returns why the frame could not be shown, if it could not.
  virtual std::optional<Stop> Present(const Frame& frame) = 0;
  // Waits until the platform has something, or for `timeout` (none: as long
  // as it takes). After a stop it still waits, for signals and the timeout.
  virtual Input Wait(std::optional<std::chrono::milliseconds> timeout) = 0;
  // Drops the keys typed so far; returns a stop found on the way.
  virtual std::optional<Stop> Discard() = 0;
  virtual void Ring() = 0;
};

}  // namespace quadrell
