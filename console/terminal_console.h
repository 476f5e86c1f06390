// The real console: a terminal reached through ANSI/xterm control sequences.
// Holds the screen the program wants and the screen the terminal shows, and
// sends the difference in one write whenever the program waits for a key.
// Constructing it takes the terminal over (raw mode, hidden cursor, ...);
// destroying it gives every setting back, on every path out of the program.
#pragma once

#include <exception>
#include <string>

#include "console/console_device.h"

namespace quadrell {

// Ends the run from inside the terminal console: the keyboard input ended
// (standard input is not a terminal and reached its end), or a signal asked
// the program to stop. Carries the exit status and an optional line for
// standard error.
class TerminalStop : public std::exception {
 public:
  TerminalStop(int status, std::string message) : status_(status), message_(std::move(message)) {}
  int status() const { return status_; }
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  int status_;
  std::string message_;
};

}  // namespace quadrell
