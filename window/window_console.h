// The console as a window of 80x25 cells drawn from the VGA font in the
// standard palette, on SDL2. Keeps the cells, draws the picture only when a
// cell, the cursor or a visible blink phase changes, and presents it once
// per change; between changes it sleeps in SDL's event wait.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>

#include "console/console_device.h"
#include "console/device_run.h"
#include "console/memory_console.h"
#include "window/bell_tone.h"
#include "window/screen_picture.h"

namespace quadrell {

// Closing the window ends the run as a hang-up ends it on the terminal.
inline constexpr int kWindowClosedStatus = 129;

class WindowClosed : public DeviceStop {
 public:
  WindowClosed() : DeviceStop(kWindowClosedStatus, "") {}
};

// The window could not be opened (no display, no renderer).
class WindowUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Milliseconds since some fixed moment; the blink phases follow it.
using BlinkClock = std::function<std::uint64_t()>;

class WindowConsole : public ConsoleDevice {
 public:
  // `blinkClock` defaults to SDL's own clock; tests give a fixed one to
  // choose the phases they look at.
  explicit WindowConsole(BlinkClock blinkClock = {});
  ~WindowConsole() override;
  WindowConsole(const WindowConsole&) = delete;
  WindowConsole& operator=(const WindowConsole&) = delete;

  void PutCell(int row, int column, Cell cell) override;
  void ScrollUp(std::uint8_t attribute) override;
  void FillRows(int firstRow, int lastRow, std::uint8_t attribute) override;
  void SetCursor(int row, int column, CursorShape shape) override;
  void Bell() override;

  bool KeyWaiting() override;
  Key ReadKey() override;
  void DiscardKeys() override;
  void Flush() override;
  void WaitBriefly(std::chrono::milliseconds duration) override;
  bool IsInteractive() const override { return true; }

  // The 720x400 picture as the window shows it now, read back from the
  // renderer at scale 1.
  Picture ReadFrame();
  // How often a frame has been presented.
  int presents() const { return presents_; }

 private:
  struct Sdl;

  void HandleEvent(const SDL_Event& event);
  void HandlePress(const SDL_KeyboardEvent& press);
  void PumpEvents();
  // Waits for events until `deadline` (SDL ticks; 0 waits for one event),
  // keeping the blink and the bell going.
  void WaitForEvents(std::uint64_t deadline);
  std::uint64_t NextWake() const;
  void ShowChanges();
  void DrawFrame();
  void ThrowIfClosed() const;

  std::unique_ptr<Sdl> sdl_;
  BlinkClock blinkClock_;
  BellTone bell_;
  // The cells, kept as the memory console keeps them; the cursor is kept
  // apart, to see when it changes.
  MemoryConsole cells_;
  CursorView cursor_;
  BlinkPhases shownPhases_;
  Picture picture_;
  std::deque<Key> keys_;
  bool pictureStale_ = true;
  bool frameStale_ = true;
  bool aspectCorrected_ = false;
  bool swallowText_ = false;
  bool closed_ = false;
  int presents_ = 0;
};

}  // namespace quadrell
