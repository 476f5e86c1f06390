#include "shell/options.h"

#include <cstdio>

namespace quadrell {
namespace {

// The macro has to come from the build as a string literal; without it this does not compile.
constexpr std::string_view kVersion = QUADRELL_VERSION;

// Shared by the help and the error message, so both show the same usage.
std::string UsageLine(std::string_view program) {
  return "usage: " + std::string(program) + " [--help | --version]\n";
}

// An argument as it can be shown safely on a terminal: every byte outside
// printable ASCII as \xNN, so that no argument can send a control sequence.
std::string Shown(std::string_view argument) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : argument) {
    // Where char is signed, bytes from 0x80 up would be negative and the shift below would give a
    // negative index; the cast prevents that. Byte 0x1B becomes \x1B: 0x1B >> 4 is 1, and 0x1B &
    // 0xF is 11, the digit B.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    }
  }
  return shown;
}

}  // namespace

std::optional<ArgumentsAnswer> AnswerArguments(std::string_view program,
                                               const std::vector<std::string_view>& arguments,
                                               HelpText help) {
  if (arguments.empty()) {
    return std::nullopt;
  }
  if (arguments.size() == 1 && arguments[0] == "--help") {
    return ArgumentsAnswer{
        .status = 0, .out = UsageLine(program) + std::string(help.text), .errors = {}};
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    return ArgumentsAnswer{
        .status = 0, .out = "quadrell " + std::string(kVersion) + "\n", .errors = {}};
  }
  // The first argument that is not one of the two options alone.
  const bool optionFirst = arguments[0] == "--help" || arguments[0] == "--version";
  const std::string_view wrong = optionFirst ? arguments[1] : arguments[0];
  return ArgumentsAnswer{
      .status = kUsageStatus,
      .out = {},
      .errors = std::string(program) + ": unexpected argument '" + Shown(wrong) + "'\n" +
                UsageLine(program),
  };
}

int Print(const ArgumentsAnswer& answer) {
  // An empty text writes nothing, and fputs adds no line break, so the texts carry their own.
  std::fputs(answer.out.c_str(), stdout);
  std::fputs(answer.errors.c_str(), stderr);
  return answer.status;
}

}  // namespace quadrell
