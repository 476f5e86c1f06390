#include "console/size_notice.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "console/console_device.h"

namespace quadrell {
namespace {

// The words between the blanks. Split by hand: a string stream would link
// the whole of iostreams and its locales into the program.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// Greedy word wrap; a word wider than the window is split where it must be.
std::vector<std::string> Wrap(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  for (std::string word : Words(text)) {
    if (!line.empty() && line.size() + 1 + word.size() <= width) {
      line += ' ' + word;
      continue;
    }
    if (!line.empty()) {
      lines.push_back(line);
      line.clear();
    }
    while (word.size() > width) {
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    line = word;
  }
  if (!line.empty()) {
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

bool HoldsScreen(ConsoleSize size) {
  return size.columns >= kScreenColumns && size.rows >= kScreenRows;
}

std::vector<std::string> SizeNoticeLines(ConsoleSize size, std::string_view place) {
  const std::string where(place);
  const std::string needed = std::to_string(kScreenColumns) + " x " + std::to_string(kScreenRows);
  const std::string now = std::to_string(size.columns) + " x " + std::to_string(size.rows);
  const std::string compact = std::to_string(kScreenColumns) + "x" + std::to_string(kScreenRows);
  const std::string compactNow = std::to_string(size.columns) + "x" + std::to_string(size.rows);
  // Longest first; the first that the window holds is shown.
  const std::array forms = {
      "QUADRELL needs a " + where + " of " + std::to_string(kScreenColumns) + " columns by " +
          std::to_string(kScreenRows) + " rows; this one is " + std::to_string(size.columns) +
          " by " + std::to_string(size.rows) + ".",
      "QUADRELL needs " + needed + "; this " + where + " is " + now + ".",
      "Needs " + compact + "; is " + compactNow,
  };
  const std::size_t width = static_cast<std::size_t>(std::max(size.columns, 1));
  const std::size_t rows = static_cast<std::size_t>(std::max(size.rows, 1));
  std::vector<std::string> lines;
  for (const std::string& form : forms) {
    lines = Wrap(form, width);
    if (lines.size() <= rows) {
      return lines;
    }
  }
  lines.resize(rows);
  return lines;
}

}  // namespace quadrell
