// The terminal console on a pseudo-terminal and on pipes, in this process:
// what it does to the terminal's settings, the bytes it sends at start and
// at the end, and how it ends when its keyboard or its screen goes away.
#include "terminal/built_in_entry.h"
#include "tests/posix/pseudo_terminal.h"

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

#include "tests/posix/pseudo_terminal.h"

namespace quadrell {
namespace {

// An xterm whose entry has no cursor shapes.
TerminalDialect DialectWithoutCursorShapes() {
  TerminfoEntry entry = BuiltInXtermEntry();
  entry.strings.erase("Ss");
  entry.strings.erase("Se");
  return TerminalDialect(entry, ColourDepth::kAnsi16, false, PaddingRules{});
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
  // The questions only after the first clear, and the cells the width
  // probes wrote painted again at once.
  EXPECT_TRUE(sent.starts_with("\033[?7l\033[?25l")) << testing::PrintToString(sent.substr(0, 120));
  const std::string questions =
      "\033[?u\033[25d\r\u2550\033[6n\033[25d\r-\033[6n\033P$q q\033\\\033[25d\r  ";
  EXPECT_LT(sent.find("\033[2J"), sent.find(questions)) << testing::PrintToString(sent);
  // Cursor where the program's was, then every setting undone, newest first,
  // with the shape the terminal said it had.
  EXPECT_TRUE(sent.ends_with("\033[5;7H\033[?2026l\033[2 q\033[?12l\033[?25h\033(B\033[m\033[?7h"))
      << sent.substr(sent.size() > 60 ? sent.size() - 60 : 0);
}

// Keypad mode goes on with the other settings and off on the way out, its
// strings whatever their length; the answer that the terminal knows
// synchronized output is no key, and large frames are synchronized from
// then on.
TEST(TerminalConsole, KeypadModeAndTheSynchronizedOutputAnswer) {
  PseudoTerminal pty;
  Collector output(pty.master());
  TerminalCapabilities capabilities;
  // As an Ann Arbor entry has them: programmed keys, 38 bytes each.
  capabilities.keypadOn = "\033P`>z~[[J`8xz~[[A`4xz~[[D`6xz~[[C`2xz~[[B\033\\";
  capabilities.keypadOff = "\033P`>y~[[J`8xy~[[A`4xy~[[D`6xy~[[C`2xy~[[B\033\\";
  capabilities.synchronizedOutput = false;
  capabilities.dialect = DialectWithoutCursorShapes();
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
  EXPECT_TRUE(sent.starts_with("\033[?7l" + capabilities.keypadOn + "\033[?25l"))
      << testing::PrintToString(sent.substr(0, 120));
  EXPECT_LT(sent.find("abcdef"), sent.find("\033[?2026$p\033[?u\033[25d\r"));
  // Only the frame after the answer is synchronized.
  const std::size_t synchronized = sent.find("\033[?2026h");
  ASSERT_NE(synchronized, std::string::npos);
  EXPECT_EQ(synchronized, sent.rfind("\033[?2026h"));
  EXPECT_GT(synchronized, sent.find("abcdef"));
  EXPECT_TRUE(sent.ends_with("\033[?2026l\033[?12l\033[?25h\033(B\033[m" + capabilities.keypadOff +
                             "\033[?7h"))
      << sent.substr(sent.size() > 60 ? sent.size() - 60 : 0);
}

// A terminal that answers the keyboard question gets its unambiguous keys
// pushed, and popped on the way out; Esc then needs no pause.
TEST(TerminalConsole, TheKeyboardEnhancementIsUsedWhereOffered) {
  PseudoTerminal pty;
  Collector output(pty.master());
  TerminalCapabilities capabilities;
  capabilities.dialect = DialectWithoutCursorShapes();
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
  EXPECT_TRUE(sent.ends_with("\033[<u\033[?2026l\033[?12l\033[?25h\033(B\033[m\033[?7h"))
      << sent.substr(sent.size() > 60 ? sent.size() - 60 : 0);
}

// The answers to the two width probes (the box glyph, then the same from
// the line-drawing set), and what is sent after them: only the new cell
// when the glyph takes one cell; the whole screen painted again with the
// boxes from the line-drawing set when it takes two, or as plain ASCII
// stand-ins when the line-drawing set's glyph takes two cells as well (a
// terminal that shows every ambiguous glyph wide).
TEST(TerminalConsole, BoxGlyphsTwoCellsWideAreDrawnInWhatTakesOne) {
  struct Case {
    const char* answers;
    const char* repainted;
  };
  const Case cases[] = {
      {"\033[25;2R\033[25;2R", "y\033"},
      {"\033[25;3R\033[25;2R", "\033(0q\033(Bxy"},
      {"\033[25;3R\033[25;3R", "-xy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repainted);
    PseudoTerminal pty;
    Collector output(pty.master());
    TerminalCapabilities capabilities;
    capabilities.lineDrawing = LineDrawing{"qqxx", "\033(0", "\033(B"};
    std::size_t before = 0;
    {
      TerminalConsole console(pty.terminal(), pty.terminal(), capabilities);
      console.PutCell(1, 1, Cell{0xCD, 0x1F});  // ═
      console.PutCell(1, 2, Cell{'x', 0x1F});
      pty.Type(std::string(c.answers) + "a");
      EXPECT_EQ(console.ReadKey(), Key::Char('a'));
      before = output.Quiet().size();
      console.PutCell(1, 3, Cell{'y', 0x1F});
      console.Flush();
    }
    const std::string sent = output.Quiet();
    EXPECT_NE(sent.find("\033[25d\r\u2550\033[6n\033[25d\r\033(0q\033(B\033[6n"), std::string::npos)
        << "the two probes";
    EXPECT_NE(sent.find("\u2550x"), std::string::npos) << "the first frame, before the answers";
    const std::string after = sent.substr(before);
    EXPECT_NE(after.find(c.repainted), std::string::npos) << after;
    EXPECT_EQ(after.find('x') != std::string::npos, c.repainted[0] != 'y') << "repainted";
  }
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
    } catch (const DeviceStop& stop) {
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
  EXPECT_TRUE(sent.ends_with("\033[?12l\033[?25h\033(B\033[m\033[?7h"));
}

TEST(TerminalConsole, AScreenThatHasGoneAwayEndsTheRunSayingSo) {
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
      } catch (const DeviceStop& stop) {
        EXPECT_EQ(stop.status(), 128 + SIGPIPE);
        EXPECT_EQ(stop.message(), "quadrell: standard output was closed");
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

// Keys and screen on pipes: what the console writes, all of it, once the
// console is gone.
class PipedConsole {
 public:
  PipedConsole() {
    EXPECT_EQ(pipe(keys_), 0);
    EXPECT_EQ(pipe(screen_), 0);
    fcntl(screen_[1], F_SETPIPE_SZ, 1 << 20);
  }
  ~PipedConsole() {
    close(keys_[0]);
    close(keys_[1]);
    close(screen_[0]);
    close(screen_[1]);
  }
  int keys() const { return keys_[0]; }
  int screen() const { return screen_[1]; }
  void Type(std::string_view bytes) const {
    EXPECT_EQ(write(keys_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string Written() const {
    std::string sent;
    char buffer[4096];
    fcntl(screen_[0], F_SETFL, O_NONBLOCK);
    for (ssize_t count; (count = read(screen_[0], buffer, sizeof buffer)) > 0;) {
      sent.append(buffer, static_cast<std::size_t>(count));
    }
    return sent;
  }

 private:
  int keys_[2] = {-1, -1};
  int screen_[2] = {-1, -1};
};

TEST(TerminalConsole, BellsWithinOneUpdateRingOnce) {
  PipedConsole pipes;
  TerminalConsole console(pipes.keys(), pipes.screen());
  console.Flush();
  pipes.Written();
  for (const int bells : {3, 1, 0}) {
    for (int i = 0; i < bells; ++i) {
      console.Bell();
    }
    console.Flush();
    const std::string sent = pipes.Written();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), bells == 0 ? 0 : 1) << bells;
  }
}

TEST(TerminalConsole, KeysFromAPipeEndEntriesWithLineFeeds) {
  PipedConsole pipes;
  TerminalConsole console(pipes.keys(), pipes.screen());
  pipes.Type("1\n\r\n2\r\r\n\n");
  const Key enter = Key::Char('\r');
  for (const Key expected : {Key::Char('1'), enter, enter, Key::Char('2'), enter, enter, enter}) {
    EXPECT_EQ(console.ReadKey(), expected);
  }
  EXPECT_FALSE(console.KeyWaiting());
}

TEST(TerminalConsole, OnATerminalALineFeedStaysCtrlJ) {
  PseudoTerminal pty;
  Collector output(pty.master());
  TerminalConsole console(pty.terminal(), pty.terminal());
  pty.Type("\n");
  EXPECT_EQ(console.ReadKey(), Key::Char(10));
}

// At the size notice no key reaches the program but a break, and the notice
// does not outlive the run.
TEST(TerminalConsole, AtTheSizeNoticeKeysWaitButABreakIsTakenAtOnce) {
  PseudoTerminal pty;
  pty.SetSize(40, 10);
  Collector output(pty.master());
  {
    TerminalConsole console(pty.terminal(), pty.terminal());
    console.Flush();
    pty.Type("8\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(console.KeyWaiting());
    pty.Type("\003");
    EXPECT_EQ(console.ReadKey(), Key::Char(3));  // the 8 and ENTER went with it

    pty.Type("ab");
    pty.SetSize(80, 25);
    raise(SIGWINCH);  // the pty has no process group to tell
    EXPECT_EQ(console.ReadKey(), Key::Char('a'));
    pty.SetSize(79, 25);
    raise(SIGWINCH);
    console.WaitBriefly(std::chrono::milliseconds(20));
  }
  const std::string sent = output.Quiet();
  EXPECT_NE(sent.find("\033[HQUADRELL needs a terminal of 80 columns\033[H\nby 25 rows; this "
                      "one is 40 by 10."),
            std::string::npos);
  EXPECT_NE(sent.find("this one is 79 by 25."), std::string::npos);
  // The notice is cleared before every setting is given back.
  EXPECT_TRUE(sent.ends_with(
      "\033(B\033[m\033[H\033[2J\033[?2026l\033[2 q\033[?12l\033[?25h\033(B\033[m\033[?7h"))
      << sent.substr(sent.size() > 60 ? sent.size() - 60 : 0);
}

// The hint to resize is xterm's: only for an entry that says XT.
TEST(TerminalConsole, TheResizeHintGoesOnlyToATerminalWithXtermsExtensions) {
  for (const bool extensions : {true, false}) {
    SCOPED_TRACE(extensions);
    PseudoTerminal pty;
    pty.SetSize(40, 10);
    Collector output(pty.master());
    TerminalCapabilities capabilities;
    capabilities.answersQuestions = extensions;
    {
      TerminalConsole console(pty.terminal(), pty.terminal(), capabilities);
      console.Flush();
    }
    const std::string sent = output.Quiet();
    EXPECT_NE(sent.find("QUADRELL needs a terminal"), std::string::npos);
    EXPECT_EQ(sent.find("\033[8;25;80t") != std::string::npos, extensions);
  }
}

}  // namespace
}  // namespace quadrell
