// The program itself with ncurses in place of the terminal device: the same
// screens from the same keys, each frame painted through ncurses's own
// difference engine, so that a run of both under a pseudo-terminal compares
// the cost of drawing alone.
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

#include "bench/ncurses_peer.h"
#include "console/device.h"
#include "console/device_run.h"
#include "shell/program.h"

namespace quadrell::bench {
namespace {

// A Device whose frames, keys and bell go through one ncurses screen, owned from constructor to
// destructor. ncurses keeps what it last painted, so Present hands over all cells and refresh()
// sends just the differences.
class NcursesDevice : public Device {
 public:
  NcursesDevice() : terminal_(OpenPeer(stdout, stdin)) {
    // Throwing here skips the destructor, so endwin() and delscreen() never meet a null screen.
    if (terminal_ == nullptr) {
      throw std::runtime_error("ncurses knows no xterm-256color here");
    }
    // With raw() Ctrl+C arrives as a character instead of a signal; with nonl() Enter stays 13
    // instead of becoming 10.
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    // Ctrl+arrows are extended capabilities: ncurses numbers them itself.
    ctrlLeft_ = KeyCodeOf("kLFT5");
    ctrlRight_ = KeyCodeOf("kRIT5");
  }
  ~NcursesDevice() override {
    // Unlike ClosePeer, this leaves the streams open, as they are stdin and stdout.
    endwin();
    delscreen(terminal_);
  }
  // A copy would delete the same SCREEN twice.
  NcursesDevice(const NcursesDevice&) = delete;
  NcursesDevice& operator=(const NcursesDevice&) = delete;

  const DeviceTraits& traits() const override { return traits_; }
  ConsoleSize Size() override { return {COLS, LINES}; }

  std::optional<Stop> Present(const Frame& frame) override {
    for (int row = 0; row < kScreenRows; ++row) {
      for (int column = 0; column < kScreenColumns; ++column) {
        const cchar_t cell = CellOf(frame.cells[row][column]);
        mvwadd_wch(stdscr, row, column, &cell);
      }
    }
    curs_set(frame.cursorShape == CursorShape::kHidden ? 0 : 1);
    // The frame counts its cursor from 1 and ncurses from 0: row 25, column 1 becomes move(24, 0).
    move(frame.cursorRow - 1, frame.cursorColumn - 1);
    refresh();
    return std::nullopt;
  }

  Input Wait(std::optional<std::chrono::milliseconds> timeout) override {
    Input input;
    // The timeout, or -1 to block without limit, applies to the first key alone. After it
    // nodelay() makes getch() return ERR once the queue is empty, so one call collects everything
    // already typed; a timeout gives an empty Input.
    wtimeout(stdscr, timeout ? static_cast<int>(timeout->count()) : -1);
    for (int code = getch(); code != ERR; code = getch()) {
      input.keys.push_back(KeyOf(code));
      nodelay(stdscr, TRUE);
    }
    nodelay(stdscr, FALSE);
    return input;
  }

  std::optional<Stop> Discard() override {
    flushinp();
    return std::nullopt;
  }
  void Ring() override { beep(); }

 private:
  static int KeyCodeOf(const char* capability) {
    char* sequence = tigetstr(capability);
    // tigetstr gives null for an absent capability and -1 for a name that is no string; both
    // become -1, which matches no key because getch() returning ERR (-1) ends the loop in Wait.
    return sequence == nullptr || sequence == reinterpret_cast<char*>(-1) ? -1
                                                                          : key_defined(sequence);
  }

  Key KeyOf(int code) const {
    using E = ExtendedKey;
    switch (code) {
      case KEY_LEFT:
        return Key::Extended(E::kLeft);
      case KEY_RIGHT:
        return Key::Extended(E::kRight);
      case KEY_UP:
        return Key::Extended(E::kUp);
      case KEY_DOWN:
        return Key::Extended(E::kDown);
      case KEY_HOME:
        return Key::Extended(E::kHome);
      case KEY_END:
        return Key::Extended(E::kEnd);
      case KEY_IC:
        return Key::Extended(E::kInsert);
      case KEY_DC:
        return Key::Extended(E::kDelete);
      case KEY_BACKSPACE:
        return Key::Char(8);
      default:
        break;
    }
    // These codes are known only at run time, so they cannot be case labels.
    if (code == ctrlLeft_) {
      return Key::Extended(E::kCtrlLeft);
    }
    if (code == ctrlRight_) {
      return Key::Extended(E::kCtrlRight);
    }
    // Some terminals send DEL (127) for Backspace; the program gets 8 either way.
    if (code == 127) {
      return Key::Char(8);
    }
    // Codes from 256 up are ncurses's own and would be cut short in a byte.
    return code < 256 ? Key::Char(static_cast<std::uint8_t>(code)) : Key::Extended(E::kOther);
  }

  SCREEN* terminal_;
  DeviceTraits traits_;
  int ctrlLeft_ = -1;
  int ctrlRight_ = -1;
};

}  // namespace
}  // namespace quadrell::bench

int main() {
  using namespace quadrell;
  return RunOnDevice(
      "ncurses_journey_peer", [] { return std::make_unique<bench::NcursesDevice>(); }, RunProgram);
}
