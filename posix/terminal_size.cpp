#include "posix/terminal_size.h"

#include <sys/ioctl.h>

#include "console/console_device.h"

namespace quadrell {

std::optional<TerminalSize> ReadTerminalSize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return std::nullopt;
  }
  return TerminalSize{size.ws_col, size.ws_row};
}

bool HoldsScreen(TerminalSize size) {
  return size.columns >= kScreenColumns && size.rows >= kScreenRows;
}

std::string SizeNotice(TerminalSize size) {
  std::string notice = "QUADRELL needs a terminal of " + std::to_string(kScreenColumns) +
                       " columns by " + std::to_string(kScreenRows) + " rows; this one is " +
                       std::to_string(size.columns) + " by " + std::to_string(size.rows) + ".";
  if (size.columns >= 0 && notice.size() > static_cast<std::size_t>(size.columns)) {
    notice.resize(static_cast<std::size_t>(size.columns));
  }
  return notice;
}

}  // namespace quadrell
