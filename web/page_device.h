// The page's device: the screen as one <canvas> of 80x25 cells drawn from
// the VGA font in the standard palette by the window's own painter, keys
// from keydown through the page's key table, the bell through Web Audio.
// The page holds the whole picture, scaled by the page itself, so its size
// is always the screen's; it does not blink by itself, so the console's
// blink clock wakes it for each phase. Wait hands the browser back its
// event loop until a key comes or the timeout passes (Asyncify unwinds the
// program's stack and winds it up again).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/device.h"
#include "vga/screen_picture.h"

namespace quadrell {

class PageDevice : public Device {
 public:
  PageDevice() = default;
  PageDevice(const PageDevice&) = delete;
  PageDevice& operator=(const PageDevice&) = delete;

  const DeviceTraits& traits() const override { return kTraits; }
  ConsoleSize Size() override { return {kScreenColumns, kScreenRows}; }
  std::optional<Stop> Present(const Frame& frame) override;
  Input Wait(std::optional<std::chrono::milliseconds> timeout) override;
  std::optional<Stop> Discard() override;
  void Ring() override;

 private:
  static constexpr DeviceTraits kTraits{.program = "quadrell",
                                        .place = "page",
                                        .keyboardIsConsole = true,
                                        .showsScreen = true,
                                        .blinksText = false,
                                        .blinksCursor = false};

  // The keys of the events the page holds now.
  void TakeEvents(Input& input);

  // A frame and its picture as the canvas takes it: R, G, B, A bytes.
  struct Painted {
    Frame frame;
    std::vector<std::uint8_t> rgba;
  };
  // One picture per pair of blink phases, so that the blink's wakes show a
  // picture painted before instead of painting it again.
  static int PhaseSlot(const BlinkPhases& phases) {
    return (phases.textShown ? 2 : 0) + (phases.cursorShown ? 1 : 0);
  }

  Picture picture_;
  std::array<std::optional<Painted>, 4> byPhase_;
  // The frame the canvas shows; none before the first.
  std::optional<Frame> shown_;
};

}  // namespace quadrell
