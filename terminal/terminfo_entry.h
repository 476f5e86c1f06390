// A terminfo entry as the program reads it: only the capabilities it
// uses, by their terminfo names.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

namespace quadrell {

// A terminfo entry as read: the flags that are set, the strings and the
// numbers present.
struct TerminfoEntry {
  std::set<std::string, std::less<>> flags;
  std::map<std::string, std::string, std::less<>> strings;
  std::map<std::string, int, std::less<>> numbers;
};

}  // namespace quadrell
