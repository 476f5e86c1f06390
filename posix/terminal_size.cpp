/*
 * Asks the kernel for a window size and turns a refusal or a zero side into no answer.
 */
#include "posix/terminal_size.h"

#include <sys/ioctl.h>

namespace quadrell {

std::optional<ConsoleSize> ReadTerminalSize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return std::nullopt;
  }
  return ConsoleSize{size.ws_col, size.ws_row};
}

}  // namespace quadrell
