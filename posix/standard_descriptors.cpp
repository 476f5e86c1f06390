#include "posix/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quadrell {
namespace {

// Descriptors are opened lowest first, so opening /dev/null fills the one
// that is closed.
bool OpenIfClosed(int fd, int mode) noexcept {
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
    return false;
  }
  const int opened = open("/dev/null", mode);
  if (opened >= 0 && opened != fd) {
    dup2(opened, fd);
    close(opened);
  }
  return true;
}

}  // namespace

ClosedDescriptors OpenStandardDescriptors() noexcept {
  ClosedDescriptors closed;
  closed.input = OpenIfClosed(STDIN_FILENO, O_RDONLY);
  closed.output = OpenIfClosed(STDOUT_FILENO, O_WRONLY);
  closed.error = OpenIfClosed(STDERR_FILENO, O_WRONLY);
  return closed;
}

}  // namespace quadrell
