// The command line of every program entry: --help and --version, and
// nothing else. The calculator itself takes no arguments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quadrell {

inline constexpr int kUsageStatus = 2;

// What to print instead of running the program, and the status to end with.
struct ArgumentsAnswer {
  int status = 0;
  std::string out;     // for standard output
  std::string errors;  // for standard error
};

// Nothing when there is no argument: the program runs. `program` is the
// name the usage shows; `ownKeys`, a paragraph of the entry's own keys,
// stands in --help after the keys of line entry.
std::optional<ArgumentsAnswer> AnswerArguments(std::string_view program,
                                               const std::vector<std::string_view>& arguments,
                                               std::string_view ownKeys = {});

// Writes the answer to standard output and standard error, touching no
// terminal mode; returns its status. For the program entries.
int Print(const ArgumentsAnswer& answer);

}  // namespace quadrell
