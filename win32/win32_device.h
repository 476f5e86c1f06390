// The device on a Windows console, through the console API: constructing
// it takes the console over (its modes, the hidden cursor, the standard
// palette in its colour table) and destroying it gives everything back,
// with the cursor left where the last frame had it. The keyboard is the
// console's key events, or the bytes of a file or a pipe; the screen is the
// console's screen buffer, or nothing when standard output is not a
// console. The console blinks its cursor itself, but not text.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>

#include "console/device.h"
#include "win32/console_keyboard.h"
#include "win32/console_output.h"
#include "win32/console_settings.h"
#include "win32/control_events.h"
#include "win32/piped_keyboard.h"

namespace quadrell {

class Win32Device : public Device {
 public:
  // Standard input and standard output.
  Win32Device();
  Win32Device(HANDLE in, HANDLE out);
  Win32Device(const Win32Device&) = delete;
  Win32Device& operator=(const Win32Device&) = delete;

  const DeviceTraits& traits() const override { return traits_; }
  ConsoleSize Size() override;
  std::optional<Stop> Present(const Frame& frame) override;
  Input Wait(std::optional<std::chrono::milliseconds> timeout) override;
  std::optional<Stop> Discard() override;
  void Ring() override;

  // The control events of this run, for tests that send one.
  ControlEvents& controlEvents() { return control_; }

 private:
  Input Collect();
  bool Pause(std::optional<std::chrono::milliseconds> left);

  HANDLE in_;
  HANDLE out_;
  // First made and last given back.
  ConsoleSettings settings_;
  ControlEvents control_;
  DeviceTraits traits_;
  ConsoleOutput output_;
  ConsoleKeyboard consoleKeys_;
  PipedKeyboard pipedKeys_;
  ConsoleSize reportedSize_{kScreenColumns, kScreenRows};
  bool noticeShown_ = false;
  bool keyboardStopped_ = false;
  bool endingTaken_ = false;
};

}  // namespace quadrell
