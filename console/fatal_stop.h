// The two ways a run ends early: the fatal stop (a number that cannot be
// held, a type suffix that does not fit, an illegal screen call) and a break
// typed during an entry. Both travel as exceptions to the program entry,
// which performs the ending on the console (run_endings.h) and returns the
// exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace quadrell {

inline constexpr int kFatalStopStatus = 255;
// A break is the user's Ctrl-C: the conventional status of an interrupt.
inline constexpr int kBreakStatus = 130;

inline constexpr const char kOverflow[] = "Overflow";
inline constexpr const char kTypeMismatch[] = "Type mismatch";
inline constexpr const char kIllegalFunctionCall[] = "Illegal function call";

class FatalStop : public std::runtime_error {
 public:
  // `place` says where it happened in the program's own terms, for example
  // "RMS value"; the ending shows "Overflow in RMS value".
  FatalStop(std::string message, std::string place);

  const std::string& message() const { return message_; }
  const std::string& place() const { return place_; }

 private:
  std::string message_;
  std::string place_;
};

// Thrown by LineEntry after it has written "*Break*".
class BreakStop : public std::exception {
 public:
  const char* what() const noexcept override { return "*Break*"; }
};

}  // namespace quadrell
