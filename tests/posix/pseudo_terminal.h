// A pseudo-terminal for the console to run on inside the test process, and
// a collector of what the console writes to it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "console/device_console.h"
#include "console/endings.h"
#include "posix/terminal_device.h"

namespace quadrell {

// Everything the console writes, collected by a thread so that the console
// never blocks on a full buffer.
class Collector {
 public:
  explicit Collector(int fd) : fd_(fd), thread_([this] { Collect(); }) {}
  ~Collector() {
    stop_ = true;
    thread_.join();
  }
  // What has arrived once nothing more comes for a moment.
  std::string Quiet() {
    std::size_t seen = 0;
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::lock_guard lock(mutex_);
      if (bytes_.size() == seen) {
        return bytes_;
      }
      seen = bytes_.size();
    }
  }

 private:
  void Collect() {
    while (!stop_) {
      pollfd ready{fd_, POLLIN, 0};
      if (poll(&ready, 1, 10) > 0) {
        char buffer[4096];
        const ssize_t count = read(fd_, buffer, sizeof buffer);
        if (count <= 0) {
          return;
        }
        std::lock_guard lock(mutex_);
        bytes_.append(buffer, static_cast<std::size_t>(count));
      }
    }
  }

  int fd_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string bytes_;
  std::thread thread_;
};

class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    grantpt(master_);
    unlockpt(master_);
    terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(terminal_, 0);
  }
  ~PseudoTerminal() {
    close(terminal_);
    close(master_);
  }
  int terminal() const { return terminal_; }
  int master() const { return master_; }
  void Type(std::string_view bytes) const {
    EXPECT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void SetSize(int columns, int rows) const {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);
  }
  termios Settings() const {
    termios settings{};
    tcgetattr(terminal_, &settings);
    return settings;
  }

 private:
  int master_ = -1;
  int terminal_ = -1;
};

inline bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

namespace detail {
struct TerminalDeviceHolder {
  TerminalDevice device;
};
}  // namespace detail

// The console over the terminal device, as a program entry has it; its last
// frame is shown before the device gives the terminal back.
class TerminalConsole : private detail::TerminalDeviceHolder, public DeviceConsole {
 public:
  TerminalConsole(int inFd, int outFd, TerminalCapabilities capabilities = {})
      : detail::TerminalDeviceHolder{TerminalDevice(inFd, outFd, std::move(capabilities))},
        DeviceConsole(device) {}
  ~TerminalConsole() override {
    try {
      Flush();
    } catch (const DeviceStop&) {
      // The screen has gone; the terminal is still given back.
    }
  }
};

// Keys typed on the far side of a pseudo-terminal arrive asynchronously.
inline void AwaitKey(TerminalConsole& console) {
  for (int tries = 0; tries < 1000 && !console.KeyWaiting(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace quadrell
