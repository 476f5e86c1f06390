/*
 * Runs the whole program in a window on a thread of its own, while the test's thread types, looks
 * and waits. The WatchedWindow wraps the real window and records frames, bells and keys taken in
 * the driver's fields. Those fields are shared under mutex_, and changed_ wakes the waits when a
 * key is taken, a wait begins or the run ends. Start comes first, then keys and looks at the
 * screen, and Finish last.
 */
#include "tests/sdl/window_driver.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "console/device_run.h"
#include "sdl/sdl_device.h"
#include "shell/program.h"
#include "tests/sdl/offscreen_window.h"
#include "tests/support/maps/key_script.h"

namespace quadrell::test {
namespace {

// The longest that one wait lasts. WaitUntilTaken and Settle then simply return, while Finish
// reports a failed outcome.
constexpr auto kGiveUp = std::chrono::seconds(10);

SDL_Event Press(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  return event;
}

SDL_Event Text(char character) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.text[0] = character;
  return event;
}

struct PressOfKey {
  Key key;
  SDL_Keycode code;
  Uint16 modifiers;
};

constexpr Key Ext(ExtendedKey key) {
  return Key::Extended(key);
}

// Searched before the rules for control letters and text, so code 13 is sent as Enter and not as
// Ctrl-M, and 8 and 9 as Backspace and Tab.
constexpr PressOfKey kPresses[] = {
    {Key::Char(13), SDLK_RETURN, KMOD_NONE},
    {Key::Char(27), SDLK_ESCAPE, KMOD_NONE},
    {Key::Char(8), SDLK_BACKSPACE, KMOD_NONE},
    {Key::Char(9), SDLK_TAB, KMOD_NONE},
    {Ext(ExtendedKey::kLeft), SDLK_LEFT, KMOD_NONE},
    {Ext(ExtendedKey::kRight), SDLK_RIGHT, KMOD_NONE},
    {Ext(ExtendedKey::kUp), SDLK_UP, KMOD_NONE},
    {Ext(ExtendedKey::kDown), SDLK_DOWN, KMOD_NONE},
    {Ext(ExtendedKey::kHome), SDLK_HOME, KMOD_NONE},
    {Ext(ExtendedKey::kEnd), SDLK_END, KMOD_NONE},
    {Ext(ExtendedKey::kInsert), SDLK_INSERT, KMOD_NONE},
    {Ext(ExtendedKey::kDelete), SDLK_DELETE, KMOD_NONE},
    {Ext(ExtendedKey::kCtrlLeft), SDLK_LEFT, KMOD_LCTRL},
    {Ext(ExtendedKey::kCtrlRight), SDLK_RIGHT, KMOD_LCTRL},
    {Ext(ExtendedKey::kCtrlHome), SDLK_HOME, KMOD_LCTRL},
    {Ext(ExtendedKey::kCtrlEnd), SDLK_END, KMOD_LCTRL},
    {Ext(ExtendedKey::kCtrlPageDown), SDLK_PAGEDOWN, KMOD_LCTRL},
    {Ext(ExtendedKey::kBreak), SDLK_PAUSE, KMOD_LCTRL},
    {Ext(ExtendedKey::kOther), SDLK_PAGEUP, KMOD_NONE},
};

SDL_Event EventOf(Key key) {
  for (const PressOfKey& press : kPresses) {
    if (press.key == key) {
      return Press(press.code, press.modifiers);
    }
  }
  // Codes 1 to 26 are Ctrl with a letter: 3 gives SDLK_a + 2, which is Ctrl-C.
  if (key.IsChar() && key.code() >= 1 && key.code() <= 26) {
    return Press(SDLK_a + key.code() - 1, KMOD_LCTRL);
  }
  if (key.IsChar() && key.code() >= 32 && key.code() < 127) {
    return Text(static_cast<char>(key.code()));
  }
  ADD_FAILURE() << "no window event for key " << static_cast<int>(key.code()) << "/"
                << static_cast<int>(key.extended());
  // ADD_FAILURE does not leave the function, so a space stands in and the script still has one
  // event for each key.
  return Text(' ');
}

}  // namespace

std::vector<SDL_Event> EventsOf(std::string_view script) {
  std::vector<SDL_Event> events;
  for (const Key key : testing::ParseKeys(script)) {
    events.push_back(EventOf(key));
  }
  return events;
}

// The window device as the run has it, reporting to the driver what it is
// given and when it waits for a key.
class WindowDriver::WatchedWindow : public Device {
 public:
  // The traits are the window's own with both kinds of blinking set. They are copied from window_,
  // which therefore has to be declared before traits_.
  explicit WatchedWindow(WindowDriver& driver) : driver_(driver), traits_(window_.traits()) {
    traits_.blinksText = true;
    traits_.blinksCursor = true;
  }

  const DeviceTraits& traits() const override { return traits_; }
  ConsoleSize Size() override { return window_.Size(); }
  std::optional<Stop> Present(const Frame& frame) override {
    {
      // The lock covers only the copy, so the test's thread is not held up while the window draws.
      const std::lock_guard lock(driver_.mutex_);
      driver_.shown_ = frame;
    }
    return window_.Present(frame);
  }
  Input Wait(std::optional<std::chrono::milliseconds> timeout) override {
    // Only a wait without a timeout counts as waiting for a key; during a timed pause the program
    // is still busy, and Settle goes on waiting.
    Tell([&] { driver_.waitingForKey_ = !timeout; });
    Input input = window_.Wait(timeout);
    // Both fields change under one lock, so Settle cannot see the keys as taken while the program
    // still seems to wait for them.
    Tell([&] {
      driver_.waitingForKey_ = false;
      driver_.keysTaken_ += static_cast<int>(input.keys.size());
    });
    return input;
  }
  std::optional<Stop> Discard() override { return window_.Discard(); }
  void Ring() override {
    Tell([&] { ++driver_.rings_; });
    window_.Ring();
  }

 private:
  template <typename Change>
  void Tell(Change change) {
    const std::lock_guard lock(driver_.mutex_);
    change();
    driver_.changed_.notify_all();
  }

  WindowDriver& driver_;
  SdlDevice window_;
  DeviceTraits traits_;
};

WindowDriver::~WindowDriver() {
  // Also reached after Finish gave up, which leaves the thread joinable; destroying a joinable
  // std::thread would end the whole test process.
  if (run_.joinable()) {
    // A run still going is closed as the window's close button closes it.
    PushQuit();
    run_.join();
  }
}

// Gives the reason why a row cannot be played in a window, or an empty string when it can.
std::string WindowDriver::CannotPlay(const testing::ContractRow& row) const {
  if (!row.start.pipedKeys.empty()) {
    return "the window's keys are its own, never a file or a pipe";
  }
  if (row.start.outputToFile) {
    return "the window always shows its screen";
  }
  const bool smaller = row.start.size.columns < kScreenColumns ||
                       row.start.size.rows < kScreenRows ||
                       std::any_of(row.steps.begin(), row.steps.end(), [](const auto& step) {
                         return step.kind == testing::ContractStep::Kind::kResize;
                       });
  if (smaller) {
    return "the window always holds the whole picture: it is never too small, and its cells "
           "never change with its size";
  }
  return "";
}

void WindowDriver::Start(const testing::ContractStart&) {
  // The hints have to be set before the thread starts, since the window is made there.
  UseOffscreenWindow();
  run_ = std::thread([this] {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* errors = open_memstream(&text, &size);
    const int status = RunOnDevice(
        "quadrell-window", [this] { return std::make_unique<WatchedWindow>(*this); }, RunProgram,
        errors);
    // Closing the stream brings text and size up to date; they are read only after this, and the
    // buffer is then this function's to free.
    std::fclose(errors);
    const std::lock_guard lock(mutex_);
    errors_.assign(text, size);
    std::free(text);
    status_ = status;
    // Set together with the status and the error text, so whoever sees ended_ under the lock can
    // read both.
    ended_ = true;
    changed_.notify_all();
  });
}

// Each key on its own, as a person types: the next once the console has
// the one before.
void WindowDriver::Type(std::string_view keys) {
  for (SDL_Event event : EventsOf(keys)) {
    {
      const std::lock_guard lock(mutex_);
      // One event stands for one key, so this total can be compared with the number of keys the
      // window hands over.
      ++keysPushed_;
    }
    SDL_PushEvent(&event);
    WaitUntilTaken();
  }
}

// All at once, in one batch of the event queue.
void WindowDriver::Paste(std::string_view keys) {
  std::vector<SDL_Event> events = EventsOf(keys);
  {
    const std::lock_guard lock(mutex_);
    keysPushed_ += static_cast<int>(events.size());
  }
  // Adds the events under a single hold of the queue's lock, so the window cannot take some of
  // them before the rest are there.
  SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_ADDEVENT, 0, 0);
  WaitUntilTaken();
}

// CannotPlay turns away rows with a resize step, so a call here fails the test.
void WindowDriver::Resize(ConsoleSize) {
  ADD_FAILURE() << "the window has no size of its own to change";
}

// The run is a thread of the test's own process, so the signal goes to that process as a whole.
void WindowDriver::Signal(int signal) {
  kill(getpid(), signal);
}

void WindowDriver::Close() {
  PushQuit();
}

// Returns once the keys are handed over, which may be before the program has acted on them. A run
// that has ended takes no more keys, so that ends the wait too.
void WindowDriver::WaitUntilTaken() {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, kGiveUp, [this] { return ended_ || keysTaken_ >= keysPushed_; });
}

// Stricter than WaitUntilTaken: the program must also have come back to wait for another key, so
// its answer to the earlier ones is complete.
void WindowDriver::Settle() {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, kGiveUp,
                    [this] { return ended_ || (waitingForKey_ && keysTaken_ >= keysPushed_); });
}

bool WindowDriver::Running() {
  Settle();
  const std::lock_guard lock(mutex_);
  return !ended_;
}

testing::ScreenMap WindowDriver::Screen() {
  Settle();
  const std::lock_guard lock(mutex_);
  // The frame last given to Present, read as cells and not from the window's dots.
  return testing::MapOfCells(shown_.cells);
}

testing::ContractOutcome WindowDriver::Finish() {
  {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, kGiveUp, [this] { return ended_; })) {
      // The thread is not joined here, as that could block for good; the destructor asks it to
      // quit.
      return testing::ContractOutcome{.status = -1,
                                      .errors = "the program never ended",
                                      .bells = {},
                                      .errorLineColumn = {},
                                      .sizeKept = {}};
    }
  }
  run_.join();
  const std::lock_guard lock(mutex_);
  // The lines go to standard error, never into the window.
  return testing::ContractOutcome{
      .status = status_, .errors = errors_, .bells = rings_, .errorLineColumn = {}, .sizeKept = {}};
}

}  // namespace quadrell::test
