// Stand-in program entry until the title screen and the main loop exist.
#include <cstdio>

int main() {
  std::puts("QUADRELL");
  return 0;
}
