// The terminal console on a pseudo-terminal and on pipes, in this process:
// what it does to the terminal's settings, the bytes it sends at start and
// at the end, and how it ends when its keyboard or its screen goes away.
#include "posix/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace quadrell {
namespace {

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
  termios Settings() const {
    termios settings{};
    tcgetattr(terminal_, &settings);
    return settings;
  }

 private:
  int master_ = -1;
  int terminal_ = -1;
};

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

// Keys typed on the far side of a pseudo-terminal arrive asynchronously.
void AwaitKey(TerminalConsole& console) {
  for (int tries = 0; tries < 1000 && !console.KeyWaiting(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

TEST(TerminalConsole, TakesTheTerminalOverAndGivesEverythingBack) {
  PseudoTerminal pty;
  Collector output(pty.master());
  const termios before = pty.Settings();
  {
    TerminalConsole console(pty.terminal(), pty.terminal());
    EXPECT_TRUE(console.IsInteractive());
    const termios during = pty.Settings();
    EXPECT_EQ(during.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(during.c_iflag & (IXON | ICRNL), 0u);

    // The terminal's answer about its cursor shape comes among the keys.
    pty.Type("\033P1$r2 q\033\\a\033");
    EXPECT_EQ(console.ReadKey(), Key::Char('a'));
    EXPECT_EQ(console.ReadKey(), Key::Char(27));  // a lone Esc, after the pause
    console.SetCursor(5, 7, CursorShape::kHidden);
  }
  EXPECT_TRUE(SameSettings(pty.Settings(), before));
  const std::string sent = output.Quiet();
  EXPECT_TRUE(
      sent.starts_with("\033[?7l\033[?25l\033[?2026$p\033[?u\033[25H\u2550\033[6n\033P$q q\033\\"))
      << sent.substr(0, 40);
  // Cursor where the program's was, then every setting undone, newest first,
  // with the shape the terminal said it had.
  EXPECT_TRUE(sent.ends_with("\033[5;7H\033[?2026l\033[2 q\033[?25h\033[0m\033[?7h"))
      << sent.substr(sent.size() > 60 ? sent.size() - 60 : 0);
}

// Keypad mode goes on with the other settings and off on the way out; the
// answer that the terminal knows synchronized output is no key, and large
// frames are synchronized from then on.
TEST(TerminalConsole, KeypadModeAndTheSynchronizedOutputAnswer) {
  PseudoTerminal pty;
  Collector output(pty.master());
  TerminalCapabilities capabilities;
  capabilities.keypadOn = "\033[?1h\033=";
  capabilities.keypadOff = "\033[?1l\033>";
  capabilities.synchronizedOutput = false;
  capabilities.cursorShapes = CursorShapes::kNone;
  {
    TerminalConsole console(pty.terminal(), pty.terminal(), capabilities);
    // Two frames of a few hundred bytes each, before and after the answer.
    const auto fillRows = [&console](std::uint8_t first) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        for (int row = 1; row <= 5; ++row) {
          console.PutCell(row, column, Cell{static_cast<std::uint8_t>(first + column % 26), 0x1F});
        }
      }
    };
    fillRows('a');
    console.Flush();
    pty.Type("\033[?2026;2$ya");
    EXPECT_EQ(console.ReadKey(), Key::Char('a'));
    fillRows('A');
    console.Flush();
  }
  const std::string sent = output.Quiet();
  EXPECT_TRUE(sent.starts_with("\033[?7l\033[?1h\033=\033[?25l\033[?2026$p\033[?u\033[25H"))
      << sent.substr(0, 40);
  // Only the frame after the answer is synchronized.
  const std::size_t synchronized = sent.find("\033[?2026h");
  ASSERT_NE(synchronized, std::string::npos);
  EXPECT_EQ(synchronized, sent.rfind("\033[?2026h"));
  EXPECT_GT(synchronized, sent.find("abcdef"));
  EXPECT_TRUE(sent.ends_with("\033[?2026l\033[?25h\033[0m\033[?1l\033>\033[?7h"))
      << sent.substr(sent.size() > 60 ? sent.size() - 60 : 0);
}

// A terminal that answers the keyboard question gets its unambiguous keys
// pushed, and popped on the way out; Esc then needs no pause.
TEST(TerminalConsole, TheKeyboardEnhancementIsUsedWhereOffered) {
  PseudoTerminal pty;
  Collector output(pty.master());
  TerminalCapabilities capabilities;
  capabilities.cursorShapes = CursorShapes::kNone;
  {
    TerminalConsole console(pty.terminal(), pty.terminal(), capabilities);
    pty.Type("\033[?0ua");
    EXPECT_EQ(console.ReadKey(), Key::Char('a'));
    pty.Type("\033[27u\033[99;5u");
    EXPECT_EQ(console.ReadKey(), Key::Char(27));
    EXPECT_EQ(console.ReadKey(), Key::Char(3));
  }
  const std::string sent = output.Quiet();
  EXPECT_NE(sent.find("\033[>1u"), std::string::npos);
  EXPECT_TRUE(sent.ends_with("\033[<u\033[?2026l\033[?25h\033[0m\033[?7h"))
      << sent.substr(sent.size() > 60 ? sent.size() - 60 : 0);
}

// A terminal that shows the probe glyph two cells wide gets its boxes from
// the line-drawing set from then on, the whole screen painted again.
TEST(TerminalConsole, BoxGlyphsTwoCellsWideAreDrawnFromTheLineDrawingSet) {
  PseudoTerminal pty;
  Collector output(pty.master());
  TerminalCapabilities capabilities;
  capabilities.lineDrawing = LineDrawing{"qqxx", "\033(0", "\033(B"};
  std::size_t before = 0;
  {
    TerminalConsole console(pty.terminal(), pty.terminal(), capabilities);
    console.PutCell(1, 1, Cell{0xCD, 0x1F});  // ═
    console.PutCell(1, 2, Cell{'x', 0x1F});
    pty.Type("\033[25;3Ra");
    EXPECT_EQ(console.ReadKey(), Key::Char('a'));
    before = output.Quiet().size();
    console.PutCell(1, 3, Cell{'y', 0x1F});
    console.Flush();
  }
  const std::string sent = output.Quiet();
  EXPECT_NE(sent.find("\u2550x"), std::string::npos) << "the first frame, before the answer";
  EXPECT_NE(sent.find("\033(0q\033(Bxy", before), std::string::npos) << sent.substr(before);
}

TEST(TerminalConsole, KeysFromAPipeEndTheRunWithALineForStandardError) {
  int keys[2];
  int screen[2];
  ASSERT_EQ(pipe(keys), 0);
  ASSERT_EQ(pipe(screen), 0);
  fcntl(screen[1], F_SETPIPE_SZ, 1 << 20);
  ASSERT_EQ(write(keys[1], "ab", 2), 2);
  close(keys[1]);
  {
    TerminalConsole console(keys[0], screen[1]);
    EXPECT_FALSE(console.IsInteractive());
    EXPECT_EQ(console.ReadKey(), Key::Char('a'));
    EXPECT_TRUE(console.KeyWaiting());  // it came in with the first
    EXPECT_EQ(console.ReadKey(), Key::Char('b'));
    try {
      console.ReadKey();
      ADD_FAILURE() << "no stop at the end of the keys";
    } catch (const TerminalStop& stop) {
      EXPECT_EQ(stop.status(), 1);
      EXPECT_EQ(stop.message(), "quadrell: standard input ended");
    }
  }
  close(screen[1]);
  std::string sent;
  char buffer[4096];
  for (ssize_t count; (count = read(screen[0], buffer, sizeof buffer)) > 0;) {
    sent.append(buffer, static_cast<std::size_t>(count));
  }
  close(keys[0]);
  close(screen[0]);
  // The same byte stream as on a terminal, less the question nobody answers.
  EXPECT_TRUE(sent.starts_with("\033[?7l\033[?25l")) << sent.substr(0, 40);
  EXPECT_EQ(sent.find("\033P$q"), std::string::npos);
  EXPECT_TRUE(sent.ends_with("\033[?25h\033[0m\033[?7h"));
}

TEST(TerminalConsole, AScreenThatHasGoneAwayEndsTheRunQuietly) {
  int keys[2];
  int screen[2];
  ASSERT_EQ(pipe(keys), 0);
  ASSERT_EQ(pipe(screen), 0);
  close(screen[0]);
  {
    TerminalConsole console(keys[0], screen[1]);
    console.PutCell(1, 1, Cell{'x', 0x1F});
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        attempt == 0 ? console.Flush() : static_cast<void>(console.ReadKey());
        ADD_FAILURE() << "no stop after a failed write";
      } catch (const TerminalStop& stop) {
        EXPECT_EQ(stop.status(), 128 + SIGPIPE);
        EXPECT_EQ(stop.message(), "");
      }
    }
  }
  close(screen[1]);
  close(keys[0]);
  close(keys[1]);
}

TEST(TerminalConsole, DiscardKeysDropsWhatWasTypedAheadOnATerminalAndOnAPipe) {
  PseudoTerminal pty;
  Collector output(pty.master());
  {
    TerminalConsole console(pty.terminal(), pty.terminal());
    pty.Type("abc");
    AwaitKey(console);
    console.DiscardKeys();
    EXPECT_FALSE(console.KeyWaiting());
    pty.Type("d");
    EXPECT_EQ(console.ReadKey(), Key::Char('d'));
  }
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  {
    TerminalConsole console(keys[0], nowhere);
    ASSERT_EQ(write(keys[1], "abc", 3), 3);
    console.DiscardKeys();
    ASSERT_EQ(write(keys[1], "d", 1), 1);
    EXPECT_EQ(console.ReadKey(), Key::Char('d'));
  }
  close(nowhere);
  close(keys[0]);
  close(keys[1]);
}

}  // namespace
}  // namespace quadrell
