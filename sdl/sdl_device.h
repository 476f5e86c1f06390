// The window device: the screen as a window of 80x25 cells drawn from the
// VGA font in the standard palette, on SDL2. It paints a frame only when
// its picture changes and presents it then, or when the window needs its
// picture again; it waits in SDL's event wait, which also ends the bell's
// tone on time. The window always holds the whole picture, so its size is
// always the screen's; it does not blink by itself, so the console's blink
// clock wakes it for each phase.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "console/device.h"
#include "sdl/bell_tone.h"
#include "sdl/cell_selection.h"
#include "sdl/lost_display.h"
#include "sdl/quit_signals.h"
#include "sdl/sdl_window.h"
#include "vga/screen_picture.h"

namespace quadrell {

class SdlDevice : public Device {
 public:
  // Opens the window; throws WindowUnavailable.
  SdlDevice();
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  const DeviceTraits& traits() const override { return kTraits; }
  ConsoleSize Size() override { return {kScreenColumns, kScreenRows}; }
  std::optional<Stop> Present(const Frame& frame) override;
  Input Wait(std::optional<std::chrono::milliseconds> timeout) override;
  std::optional<Stop> Discard() override;
  void Ring() override;

  // The picture as the window shows it now, read back from its surface.
  Picture ReadFrame() { return window_.ReadBack(); }
  // The text of the selected cells, as the copy gives it.
  std::string SelectionText() const;
  // How often a picture has been presented.
  int presents() const { return presents_; }
  // How often the visual bell has been shown.
  int flashes() const { return flashes_; }

 private:
  static constexpr DeviceTraits kTraits{.program = "quadrell-window",
                                        .place = "window",
                                        .keyboardIsConsole = true,
                                        .showsScreen = true,
                                        .blinksText = false,
                                        .blinksCursor = false};

  // One event into `input`: keys, or why the window cannot go on.
  void Take(const SDL_Event& event, Input& input);
  void TakePress(const SDL_KeyboardEvent& press, Input& input);
  void TakeMouse(const SDL_Event& event, Input& input);
  // Pasted text goes the way of typed text.
  static void Paste(char* text, Input& input);
  void Repaint();
  void Flash(std::uint64_t now);
  void TakePending(Input& input);
  using Deadline = std::chrono::steady_clock::time_point;
  bool WaitForEvent(SDL_Event& event, std::optional<Deadline> deadline);
  void PresentIfStale();

  VideoSystem video_;
  QuitSignals quitSignals_;
  SdlWindow window_;
  LostDisplay lostDisplay_;
  BellTone bell_;
  Picture picture_;
  // The frame the picture was painted from; none before the first.
  std::optional<Frame> painted_;
  // The window wants its picture drawn again.
  bool stale_ = true;
  // The text event of a window shortcut's letter follows its press.
  bool swallowText_ = false;
  // The cells dragged over with the left button; `selecting` while it is
  // held.
  std::optional<CellSelection> selection_;
  bool selecting_ = false;
  bool dragged_ = false;
  // The bell without a sound device: one frame in inverse colours, until
  // this tick.
  std::uint64_t flashEndsAt_ = 0;
  // Minimised or hidden: nothing is drawn until it shows again.
  bool unseen_ = false;
  int presents_ = 0;
  int flashes_ = 0;
};

}  // namespace quadrell
