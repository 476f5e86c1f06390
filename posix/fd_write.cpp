/*
 * Repeats write until the buffer is empty, moving past what each call took and retrying after an
 * interruption.
 */
#include "posix/fd_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace quadrell {

bool WriteAll(int fd, const char* data, std::size_t size) noexcept {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written > 0) {
      data += written;
      size -= static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Waits without a timeout; the result is ignored because the next write reports any failure.
      pollfd ready{fd, POLLOUT, 0};
      poll(&ready, 1, -1);
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace quadrell
