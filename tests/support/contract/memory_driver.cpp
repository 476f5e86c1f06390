/*
 * Runs the program on its own thread over a device that lives in memory. The test's side queues
 * inputs and the device's Wait takes them out, while Present and Ring record what the program
 * shows; one mutex and one condition variable serve both sides. Settle watches for a program
 * blocked on an empty queue, and Finish waits for the end before it collects the results. Start
 * comes first, since it sets up the state without a lock while no second thread exists.
 */
#include "tests/support/contract/memory_driver.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "console/device_run.h"
#include "tests/support/maps/key_script.h"

namespace quadrell::testing {
namespace {

constexpr auto kGiveUp = std::chrono::seconds(10);

}  // namespace

// Shows nothing and reads nothing of its own: the driver's state is its
// platform.
class MemoryDriver::ScriptDevice : public Device {
 public:
  explicit ScriptDevice(MemoryDriver& driver) : driver_(driver) {}

  // Read without the lock: Start writes the traits before the program's thread exists, and they
  // stay unchanged after that.
  const DeviceTraits& traits() const override { return driver_.traits_; }
  ConsoleSize Size() override {
    const std::lock_guard lock(driver_.mutex_);
    return driver_.size_;
  }
  std::optional<Stop> Present(const Frame& frame) override {
    const std::lock_guard lock(driver_.mutex_);
    driver_.shown_ = frame;
    return std::nullopt;
  }
  Input Wait(std::optional<std::chrono::milliseconds> timeout) override {
    std::unique_lock lock(driver_.mutex_);
    const auto ready = [this] { return !driver_.inputs_.empty(); };
    if (timeout) {
      // A timed wait leaves waiting_ false, so Settle does not mistake a pause for a program that
      // wants a key.
      driver_.changed_.wait_for(lock, *timeout, ready);
    } else {
      // Set and announced under the lock, which wait releases as it blocks, so Settle sees the
      // flag only once the program is really waiting.
      driver_.waiting_ = true;
      driver_.changed_.notify_all();
      driver_.changed_.wait(lock, ready);
      driver_.waiting_ = false;
    }
    if (driver_.inputs_.empty()) {
      return {};
    }
    // One queue entry per call: a pasted "{Up}{Up}" arrives as one input of two keys, the same
    // keys typed as two inputs.
    Input input = std::move(driver_.inputs_.front());
    driver_.inputs_.pop_front();
    return input;
  }
  // Leaves the queue alone, so keys a row has already given stay for the next Wait.
  std::optional<Stop> Discard() override { return std::nullopt; }
  void Ring() override {
    const std::lock_guard lock(driver_.mutex_);
    ++driver_.rings_;
  }

 private:
  MemoryDriver& driver_;
};

MemoryDriver::~MemoryDriver() {
  // Destroying a joinable std::thread terminates the process, and this one is still joinable when
  // Finish was not called or gave up.
  if (run_.joinable()) {
    // A program still waiting is ended as a closed console would end it.
    Give(Input{.keys = {},
               .resized = false,
               .stop = Stop{.cause = Stop::Cause::kSignal, .signal = 9, .detail = {}}});
    run_.join();
  }
}

void MemoryDriver::Start(const ContractStart& start) {
  size_ = start.size;
  traits_.keyboardIsConsole = start.pipedKeys.empty();
  traits_.showsScreen = !start.outputToFile;
  // The whole script becomes one input, followed by the stop for the end of input, both queued
  // before the program can ask.
  if (!start.pipedKeys.empty()) {
    inputs_.push_back(Input{.keys = ParseKeys(start.pipedKeys), .resized = false, .stop = {}});
    inputs_.push_back(
        Input{.keys = {},
              .resized = false,
              .stop = Stop{.cause = Stop::Cause::kInputEnded, .signal = 0, .detail = {}}});
  }
  run_ = std::thread([this] {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* errors = open_memstream(&text, &size);
    const int status = RunOnDevice(
        "quadrell", [this] { return std::make_unique<ScriptDevice>(*this); }, procedure_, errors);
    // Closing the stream makes `text` and `size` final; the buffer is then the caller's to free.
    std::fclose(errors);
    const std::lock_guard lock(mutex_);
    errors_.assign(text, size);
    std::free(text);
    // Set under the same lock as ended_, so a Finish that sees ended_ also sees the status and the
    // errors.
    status_ = status;
    ended_ = true;
    changed_.notify_all();
  });
}

void MemoryDriver::Give(Input input) {
  const std::lock_guard lock(mutex_);
  inputs_.push_back(std::move(input));
  changed_.notify_all();
}

void MemoryDriver::Type(std::string_view keys) {
  for (const Key key : ParseKeys(keys)) {
    Give(Input{.keys = {key}, .resized = false, .stop = {}});
  }
}

void MemoryDriver::Paste(std::string_view keys) {
  Give(Input{.keys = ParseKeys(keys), .resized = false, .stop = {}});
}

void MemoryDriver::Resize(ConsoleSize size) {
  {
    // The size changes before the input is queued, so a program woken by it reads the new one. The
    // block ends first because Give locks the same mutex, which is not recursive.
    const std::lock_guard lock(mutex_);
    size_ = size;
  }
  Give(Input{.keys = {}, .resized = true, .stop = {}});
}

void MemoryDriver::Signal(int signal) {
  Give(Input{.keys = {},
             .resized = false,
             .stop = Stop{.cause = Stop::Cause::kSignal, .signal = signal, .detail = {}}});
}

void MemoryDriver::Close() {
  Give(Input{.keys = {},
             .resized = false,
             .stop = Stop{.cause = Stop::Cause::kClosed, .signal = 0, .detail = {}}});
}

void MemoryDriver::Settle() {
  std::unique_lock lock(mutex_);
  // waiting_ stays true after Give until the program's thread wakes, so the queue must be empty
  // too. An ended program counts as settled, and at the time limit this simply returns.
  changed_.wait_for(lock, kGiveUp, [this] { return ended_ || (waiting_ && inputs_.empty()); });
}

bool MemoryDriver::Running() {
  Settle();
  const std::lock_guard lock(mutex_);
  return !ended_;
}

// The notice stands from the top-left corner in place of the cells.
ScreenMap MemoryDriver::Screen() {
  Settle();
  const std::lock_guard lock(mutex_);
  if (shown_.notice.empty()) {
    return MapOfCells(shown_.cells);
  }
  CellGrid cells;
  for (std::size_t row = 0; row < shown_.notice.size() && row < cells.size(); ++row) {
    for (std::size_t column = 0; column < shown_.notice[row].size(); ++column) {
      cells[row][column].code = static_cast<std::uint8_t>(shown_.notice[row][column]);
    }
  }
  return MapOfCells(cells);
}

ContractOutcome MemoryDriver::Finish() {
  {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, kGiveUp, [this] { return ended_; })) {
      return ContractOutcome{.status = -1,
                             .errors = "the program never ended",
                             .bells = {},
                             .errorLineColumn = {},
                             .sizeKept = {}};
    }
  }
  run_.join();
  const std::lock_guard lock(mutex_);
  // The column is the cursor's in the last frame shown. sizeKept is constant because only Start
  // and the test's own Resize write size_.
  return ContractOutcome{.status = status_,
                         .errors = errors_,
                         .bells = rings_,
                         .errorLineColumn = shown_.cursorColumn,
                         .sizeKept = true};
}

}  // namespace quadrell::testing
