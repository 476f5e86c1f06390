#include "posix/terminal_modes.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "posix/fd_write.h"
#include "posix/signals_held.h"

namespace quadrell {

void TerminalModes::Bytes::Set(std::string_view bytes) {
  if (bytes.size() > kMaxBytes) {
    throw std::length_error("terminal setting sequence too long");
  }
  bytes.copy(data.data(), bytes.size());
  size = bytes.size();
}

std::size_t TerminalModes::Add(const Setting& setting) {
  if (count_ == kMaxSettings) {
    throw std::length_error("too many terminal settings");
  }
  SignalsHeld held;
  settings_[count_] = setting;
  return count_++;
}

void TerminalModes::SetTermios(int fd, const termios& wanted) {
  Setting setting;
  setting.isTermios = true;
  setting.fd = fd;
  setting.made = wanted;
  if (tcgetattr(fd, &setting.before) != 0) {
    return;  // not a terminal: nothing to change
  }
  // Recorded before it is made, so that no path can leave it made and unknown.
  // Made at once, not after a flush: keys typed before the start are kept.
  Add(setting);
  tcsetattr(fd, TCSANOW, &wanted);
}

void TerminalModes::Send(std::string_view make, std::string_view undo) {
  Setting setting;
  setting.make.Set(make);
  setting.undo.Set(undo);
  Add(setting);
  WriteAll(outFd_, make);
}

std::size_t TerminalModes::Record(std::string_view undo) {
  Setting setting;
  setting.undo.Set(undo);
  return Add(setting);
}

void TerminalModes::ReplaceUndo(std::size_t handle, std::string_view undo) {
  Bytes bytes;
  bytes.Set(undo);
  SignalsHeld held;
  settings_.at(handle).undo = bytes;
}

void TerminalModes::SetFinalCursor(int row, int column) {
  finalCursor_.store(row * 256 + column, std::memory_order_relaxed);
}

void TerminalModes::SetClearAtEnd(bool clear) {
  clearAtEnd_.store(clear, std::memory_order_relaxed);
}

// The cursor goes where the program left its own, then every setting is
// undone, newest first, with all the bytes in one write.
void TerminalModes::GiveBack() noexcept {
  char buffer[kMaxBytes * (kMaxSettings + 1) + kPlainClear.size()];
  std::size_t size = 0;
  const auto append = [&](std::string_view bytes) {
    bytes.copy(buffer + size, bytes.size());
    size += bytes.size();
  };
  if (clearAtEnd_.load(std::memory_order_relaxed)) {
    append(kPlainClear);
  } else if (const int cursor = finalCursor_.load(std::memory_order_relaxed); cursor != 0) {
    size += FormatCursorPosition(cursor / 256, cursor % 256, buffer + size);
  }
  for (std::size_t i = count_; i-- > 0;) {
    append(settings_[i].undo.View());
  }
  WriteAll(outFd_, buffer, size);
  // TCSANOW: a handler must never wait for output that may never drain.
  for (std::size_t i = count_; i-- > 0;) {
    if (settings_[i].isTermios) {
      tcsetattr(settings_[i].fd, TCSANOW, &settings_[i].before);
    }
  }
}

void TerminalModes::Finish() noexcept {
  SignalsHeld held;
  FinishFromSignal();
}

void TerminalModes::FinishFromSignal() noexcept {
  if (state_ == kActive) {
    GiveBack();
  }
  state_ = kFinished;
}

void TerminalModes::Suspend() noexcept {
  if (state_ == kActive) {
    GiveBack();
    state_ = kSuspended;
  }
}

// A program continued in the background must not take the terminal from the
// shell that now owns it; it is set up again when it comes to the front. The
// terminal is the keyboard's when that is one, else the screen's.
bool TerminalModes::InForeground() const noexcept {
  int terminal = outFd_;
  for (std::size_t i = 0; i < count_; ++i) {
    if (settings_[i].isTermios) {
      terminal = settings_[i].fd;
      break;
    }
  }
  const pid_t owner = tcgetpgrp(terminal);
  return owner < 0 || owner == getpgrp();
}

void TerminalModes::TryResume() noexcept {
  SignalsHeld held;
  Resume();
}

void TerminalModes::Resume() noexcept {
  if (state_ != kSuspended || !InForeground()) {
    return;
  }
  for (std::size_t i = 0; i < count_; ++i) {
    const Setting& setting = settings_[i];
    if (setting.isTermios) {
      tcsetattr(setting.fd, TCSANOW, &setting.made);
    } else {
      WriteAll(outFd_, setting.make.View());
    }
  }
  state_ = kActive;
}

}  // namespace quadrell
