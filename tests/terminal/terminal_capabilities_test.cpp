/*
 * Checks how a terminfo entry and three environment strings become the terminal's capabilities.
 * The first three tests pass an entry built in memory to CapabilitiesOf, together with a terminal
 * name, a colour setting and a codeset, and compare the answers. The last one checks which entries
 * can place the cursor and which names fall back to xterm. The tests share no state, so they can
 * run in any order.
 */
#include "terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include "tests/terminal/terminfo_entries.h"

namespace quadrell {
namespace {

// The first three fields are the input, the rest the expected answers. Rows fill them by position,
// so swapping two of the bools still compiles but changes what is tested.
struct Expected {
  const char* term;
  TerminfoEntry entry;
  const char* colorTerm;
  bool erase;
  bool eraseCharacters;
  bool repeat;
  bool regionScroll;
  bool trueColour;
  CursorShapes shapes;
  bool questions;
};

TEST(TerminalCapabilities, WeighOnlyWhatTheEntryAndTheEnvironmentSay) {
  using testing::LinuxEntry;
  using testing::ScreenEntry;
  using testing::StEntry;
  using testing::XtermEntry;
  TerminfoEntry direct = XtermEntry();
  // Apart from its name, this row differs from the first only in this flag, so true colour can
  // come from the entry as well as from colorTerm.
  direct.flags.insert("RGB");
  // LinuxEntry has csr but no indn, and its regionScroll is false: being able to set a scroll
  // region is not enough.
  const Expected cases[] = {
      {"xterm-256color", XtermEntry(), "", true, true, true, true, false, CursorShapes::kDecscusr,
       true},
      {"xterm-256color", XtermEntry(), "truecolor", true, true, true, true, true,
       CursorShapes::kDecscusr, true},
      {"xterm-direct", direct, "", true, true, true, true, true, CursorShapes::kDecscusr, true},
      {"screen", ScreenEntry(), "", false, false, false, true, false, CursorShapes::kNone, true},
      {"screen", ScreenEntry(), "24bit", false, false, false, true, true, CursorShapes::kNone,
       true},
      {"linux", LinuxEntry(), "", true, true, false, false, false, CursorShapes::kLinuxConsole,
       false},
      {"st-256color", StEntry(), "", true, true, false, true, false, CursorShapes::kDecscusr,
       false},
      // An entry that has Ss, whatever its name.
      {"vt420", StEntry(), "", true, true, false, true, false, CursorShapes::kDecscusr, false},
  };
  for (const Expected& expected : cases) {
    // Two names occur twice, so the trace needs colorTerm to tell their rows apart.
    SCOPED_TRACE(std::string(expected.term) + " " + expected.colorTerm);
    const TerminalCapabilities capabilities =
        CapabilitiesOf(expected.entry, {expected.term, expected.colorTerm, "UTF-8"});
    EXPECT_EQ(capabilities.backgroundColourErase, expected.erase);
    EXPECT_EQ(capabilities.eraseCharacters, expected.eraseCharacters);
    EXPECT_EQ(capabilities.repeat, expected.repeat);
    EXPECT_EQ(capabilities.regionScroll, expected.regionScroll);
    EXPECT_EQ(capabilities.trueColour, expected.trueColour);
    EXPECT_EQ(capabilities.cursorShapes, expected.shapes);
    EXPECT_EQ(capabilities.answersQuestions, expected.questions);
    EXPECT_FALSE(capabilities.synchronizedOutput) << "only once the terminal has answered";
    EXPECT_TRUE(capabilities.glyphs.utf8());
  }
}

TEST(TerminalCapabilities, KeypadModeAndKeyStringsComeFromTheEntry) {
  const TerminalCapabilities st = CapabilitiesOf(testing::StEntry(), {"st-256color", "", "UTF-8"});
  EXPECT_EQ(st.keypadOn, "\x1b[?1h\x1b=");
  EXPECT_EQ(st.keypadOff, "\x1b[?1l\x1b>");
  const TerminalCapabilities console =
      CapabilitiesOf(testing::LinuxEntry(), {"linux", "", "UTF-8"});
  // LinuxEntry has neither smkx nor rmkx, so there is nothing to send.
  EXPECT_EQ(console.keypadOn, "");
  EXPECT_EQ(console.keypadOff, "");
}

// Only the codeset varies. Plain ASCII still means UTF-8 output, while a named 8-bit set such as
// KOI8-R turns it off.
TEST(TerminalCapabilities, TheLocaleDecidesHowGlyphsAreSent) {
  const struct {
    const char* codeset;
    bool utf8;
  } cases[] = {
      {"UTF-8", true}, {"ANSI_X3.4-1968", true},  // the C and POSIX locales
      {"", true},      {"ISO-8859-1", false},    {"KOI8-R", false},
  };
  for (const auto& [codeset, utf8] : cases) {
    SCOPED_TRACE(codeset);
    EXPECT_EQ(CapabilitiesOf(testing::XtermEntry(), {"xterm", "", codeset}).glyphs.utf8(), utf8);
  }
}

TEST(TerminalCapabilities, AnUnknownXtermIsReadAsXterm) {
  EXPECT_TRUE(CanPlaceCursor(testing::XtermEntry()));
  EXPECT_FALSE(CanPlaceCursor(TerminfoEntry{}));
  // Of these four names only this one maps to xterm. The name xterm itself must not, or a retry
  // would look up the same entry again.
  EXPECT_EQ(FallbackTerminalName("xterm-kitty-unknown"), "xterm");
  EXPECT_EQ(FallbackTerminalName("xterm"), "");
  EXPECT_EQ(FallbackTerminalName("dumb"), "");
  EXPECT_EQ(FallbackTerminalName("foot-extra"), "");
}

}  // namespace
}  // namespace quadrell
