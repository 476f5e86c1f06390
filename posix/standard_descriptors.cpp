#include "posix/standard_descriptors.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace quadrell {
namespace {

// Descriptors are opened lowest first, so opening /dev/null fills the one
// that is closed.
void OpenOnNull(int fd, int mode) noexcept {
  const int opened = open("/dev/null", mode);
  if (opened >= 0 && opened != fd) {
    dup2(opened, fd);
    close(opened);
  }
}

}  // namespace

ClosedDescriptors OpenStandardDescriptors() noexcept {
  // One look at all three: poll says POLLNVAL of a descriptor that is not
  // open, and with no events asked and no timeout it waits for nothing.
  pollfd standard[3] = {{STDIN_FILENO, 0, 0}, {STDOUT_FILENO, 0, 0}, {STDERR_FILENO, 0, 0}};
  ClosedDescriptors closed;
  if (poll(standard, 3, 0) < 0) {
    return closed;
  }
  closed.input = (standard[0].revents & POLLNVAL) != 0;
  closed.output = (standard[1].revents & POLLNVAL) != 0;
  closed.error = (standard[2].revents & POLLNVAL) != 0;
  if (closed.input) {
    OpenOnNull(STDIN_FILENO, O_RDONLY);
  }
  if (closed.output) {
    OpenOnNull(STDOUT_FILENO, O_WRONLY);
  }
  if (closed.error) {
    OpenOnNull(STDERR_FILENO, O_WRONLY);
  }
  return closed;
}

}  // namespace quadrell
