// The floor of start-up: the program's own first frame (taken from it when
// the benchmarks are built) written in one call, in raw mode, then one key
// awaited. Nothing a terminal program could do costs less.
#include <termios.h>
#include <unistd.h>

#include "floor_frame_bytes.h"

int main() {
  termios cooked{};
  const bool terminal = tcgetattr(STDIN_FILENO, &cooked) == 0;
  if (terminal) {
    termios raw = cooked;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  if (write(STDOUT_FILENO, kFirstFrame, sizeof kFirstFrame) < 0) {
    return 1;
  }
  char key = 0;
  const ssize_t got = read(STDIN_FILENO, &key, 1);
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &cooked);
  }
  return got == 1 ? 0 : 1;
}
