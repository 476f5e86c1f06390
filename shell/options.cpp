#include "shell/options.h"

#include <cstdio>

namespace quadrell {
namespace {

constexpr std::string_view kVersion = QUADRELL_VERSION;

std::string UsageLine(std::string_view program) {
  return "usage: " + std::string(program) + " [--help | --version]\n";
}

// An argument as it can be shown safely on a terminal: every byte outside
// printable ASCII as \xNN, so that no argument can send a control sequence.
std::string Shown(std::string_view argument) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : argument) {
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

std::string Help(std::string_view program, std::string_view ownKeys) {
  const std::string keys = ownKeys.empty() ? std::string() : "\n" + std::string(ownKeys);
  return UsageLine(program) + R"(
A full-screen power-supply design calculator on an 80x25 colour screen:
PEAK, RMS and DC average conversions and the ripple frequency.

ENTER on the title screen leads to the main menu; type 1 to 8 and ENTER.
At every value field and at the Y/N question, M returns to the menu.
Line entry: Backspace, Del, Left, Right, Home, End, Ctrl-Left, Ctrl-Right,
Ctrl-End (erase to the end), Ins (insert mode), Esc (erase the line);
Ctrl-C breaks off.
)" + keys +
         R"(
Exit status: 0 after option 8 (Exit this program); 255 after a number that
cannot be held; 130 after Ctrl-C; 128 + N after signal N (129 when the
terminal is closed); 1 when piped keys run out or TERM names no terminal
that can place the cursor; 2 for an unexpected argument.

  --help     show this text and exit
  --version  show the version and exit

The manual: man quadrell
)";
}

}  // namespace

std::optional<ArgumentsAnswer> AnswerArguments(std::string_view program,
                                               const std::vector<std::string_view>& arguments,
                                               std::string_view ownKeys) {
  if (arguments.empty()) {
    return std::nullopt;
  }
  if (arguments.size() == 1 && arguments[0] == "--help") {
    return ArgumentsAnswer{.status = 0, .out = Help(program, ownKeys), .errors = {}};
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
  std::fputs(answer.out.c_str(), stdout);
  std::fputs(answer.errors.c_str(), stderr);
  return answer.status;
}

}  // namespace quadrell
