// The console, the same whatever shows it: the frame the program wants, the
// key queue and its rules, the size notice, one bell per frame, the blink
// clock and the endings of a device that cannot go on. It hands its frame
// to its Device whenever the program waits, and takes keys from it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console_device.h"
#include "console/device.h"
#include "console/frame.h"
#include "console/size_notice.h"

namespace quadrell {

class DeviceConsole : public ConsoleDevice {
 public:
  // Milliseconds since some fixed moment: the blink phases and the pauses
  // follow it. By default the steady clock.
  using Clock = std::function<std::uint64_t()>;

  explicit DeviceConsole(Device& device, Clock clock = {});
  DeviceConsole(const DeviceConsole&) = delete;
  DeviceConsole& operator=(const DeviceConsole&) = delete;

  void PutCell(int row, int column, Cell cell) override;
  void ScrollUp(std::uint8_t attribute) override;
  void FillRows(int firstRow, int lastRow, std::uint8_t attribute) override;
  void SetCursor(int row, int column, CursorShape shape) override;
  // Rung once with the next frame, however many bells asked for it.
  void Bell() override { bell_ = true; }

  // Keys typed while the notice stands wait, unseen by the program, until
  // the screen can be seen again; a break is taken at once, and what was
  // typed before it goes with it.
  bool KeyWaiting() override { return KeyReady(); }
  // Throws DeviceStop (endings.h) when the device cannot go on.
  Key ReadKey() override;
  void DiscardKeys() override;
  void Flush() override { Present(); }
  void WaitBriefly(std::chrono::milliseconds duration) override;
  bool IsInteractive() const override { return traits_.keyboardIsConsole && traits_.showsScreen; }
  bool ShowsScreen() const override { return traits_.showsScreen; }
  // Kept as "program: line" until the run is over.
  void Report(std::string line) override;

  // The frame as the program has drawn it so far.
  const Frame& frame() const { return wanted_; }
  bool bellPending() const { return bell_; }
  // Keys taken from the device and not yet read.
  std::size_t keysQueued() const { return keys_.size(); }
  const std::vector<std::string>& reports() const { return reports_; }

 private:
  bool KeyReady();
  void Present();
  void Take(Input input);
  void TakeStop(const Stop& stop);
  void CheckSize();
  std::optional<std::chrono::milliseconds> UntilBlinkChange() const;

  Device& device_;
  const DeviceTraits& traits_;
  Clock clock_;
  Frame wanted_;
  std::deque<Key> keys_;
  bool bell_ = false;
  ConsoleSize size_{kScreenColumns, kScreenRows};
  bool fits_ = true;
  // Why the keyboard has ended; its keys already queued are still read.
  std::optional<Stop> inputStop_;
  // Why the screen can no longer be shown; nothing more is.
  std::optional<Stop> outputStop_;
  std::vector<std::string> reports_;
};

}  // namespace quadrell
