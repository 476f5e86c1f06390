#include "console/size_notice.h"

#include "console/console_device.h"

namespace quadrell {

bool HoldsScreen(ConsoleSize size) {
  return size.columns >= kScreenColumns && size.rows >= kScreenRows;
}

std::string SizeNotice(ConsoleSize size) {
  std::string notice = "QUADRELL needs a terminal of " + std::to_string(kScreenColumns) +
                       " columns by " + std::to_string(kScreenRows) + " rows; this one is " +
                       std::to_string(size.columns) + " by " + std::to_string(size.rows) + ".";
  if (size.columns >= 0 && notice.size() > static_cast<std::size_t>(size.columns)) {
    notice.resize(static_cast<std::size_t>(size.columns));
  }
  return notice;
}

}  // namespace quadrell
