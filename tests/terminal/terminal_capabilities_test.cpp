#include "terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include "tests/terminal/terminfo_entries.h"

namespace quadrell {
namespace {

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
  direct.flags.insert("RGB");
  TerminfoEntry withoutXt = XtermEntry();
  withoutXt.flags.erase("XT");
  const Expected cases[] = {
      {"xterm-256color", XtermEntry(), "", true, true, true, true, false, CursorShapes::kDecscusr,
       true},
      {"xterm-256color", XtermEntry(), "truecolor", true, true, true, true, true,
       CursorShapes::kDecscusr, true},
      {"xterm-direct", direct, "", true, true, true, true, true, CursorShapes::kDecscusr, true},
      // Questions only where the entry says XT, whatever the name.
      {"xterm-256color", withoutXt, "", true, true, true, true, false, CursorShapes::kDecscusr,
       false},
      {"screen", ScreenEntry(), "", false, false, false, true, false, CursorShapes::kNone, false},
      {"screen", ScreenEntry(), "24bit", false, false, false, true, true, CursorShapes::kNone,
       false},
      {"linux", LinuxEntry(), "", true, true, false, false, false, CursorShapes::kLinuxConsole,
       false},
      {"st-256color", StEntry(), "", true, true, false, true, false, CursorShapes::kDecscusr,
       false},
      // An entry that has Ss and XT, whatever its name.
      {"vt420", StEntry(), "", true, true, false, true, false, CursorShapes::kDecscusr, true},
  };
  for (const Expected& expected : cases) {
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
    EXPECT_FALSE(capabilities.synchronizedOutput) << "no Sync: only once the terminal answers";
    EXPECT_TRUE(capabilities.glyphs.utf8());
  }
}

TEST(TerminalCapabilities, KeypadModeAndKeyStringsComeFromTheEntry) {
  const TerminalCapabilities st = CapabilitiesOf(testing::StEntry(), {"st-256color", "", "UTF-8"});
  EXPECT_EQ(st.keypadOn, "\x1b[?1h\x1b=");
  EXPECT_EQ(st.keypadOff, "\x1b[?1l\x1b>");
  const TerminalCapabilities console =
      CapabilitiesOf(testing::LinuxEntry(), {"linux", "", "UTF-8"});
  EXPECT_EQ(console.keypadOn, "");
  EXPECT_EQ(console.keypadOff, "");
}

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

TEST(TerminalCapabilities, SynchronizedOutputFromTheStartWhereTheEntryHasSync) {
  TerminfoEntry entry = testing::XtermEntry();
  entry.strings.emplace("Sync", "\x1b[?2026%?%p1%{1}%-%tl%eh%;");
  EXPECT_TRUE(CapabilitiesOf(entry, {"xterm-256color", "", "UTF-8"}).synchronizedOutput);
}

// Only what cannot work is refused: hard copy, generic, no cup.
TEST(TerminalCapabilities, RefusedOnlyWithoutAWayToPlaceTheCursor) {
  TerminfoEntry hardCopy = testing::XtermEntry();
  hardCopy.flags.insert("hc");
  TerminfoEntry generic = testing::XtermEntry();
  generic.flags.insert("gn");
  TerminfoEntry noCup = testing::XtermEntry();
  noCup.strings.erase("cup");
  TerminfoEntry longKeypad = testing::XtermEntry();
  longKeypad.strings["smkx"] = std::string(60, 'x');
  const struct {
    const char* what;
    TerminfoEntry entry;
    Refusal refusal;
  } cases[] = {
      {"xterm", testing::XtermEntry(), Refusal::kNone},
      {"a long keypad string", longKeypad, Refusal::kNone},
      {"hc", hardCopy, Refusal::kHardCopy},
      {"gn", generic, Refusal::kGeneric},
      {"no cup", noCup, Refusal::kNoCursorPlacing},
      {"nothing", TerminfoEntry{}, Refusal::kNoCursorPlacing},
  };
  for (const auto& [what, entry, refusal] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(RefusalOf(entry), refusal);
    EXPECT_EQ(RefusalReason(refusal).empty(), refusal == Refusal::kNone);
  }
}

// Nothing quoted from the environment can act on the terminal.
TEST(TerminalCapabilities, QuotedNamesCannotActOnTheTerminal) {
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"vt100", "\"vt100\""},
      {"\x1b[2J\x1b]0;T\a", "\"\\e[2J\\e]0;T\\x07\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\xc2\x9b"
       "2J\x7f",
       "\"\\xc2\\x9b2J\\x7f\""},  // C1 CSI as UTF-8, DEL
      {std::string(4000, 'x'), "\"" + std::string(64, 'x') + "\"..."},
  };
  for (const auto& [text, quoted] : cases) {
    EXPECT_EQ(QuotedForMessage(text), quoted);
  }
}

TEST(TerminalCapabilities, AnUnknownXtermIsReadAsXterm) {
  EXPECT_EQ(FallbackTerminalName("xterm-kitty-unknown"), "xterm");
  EXPECT_EQ(FallbackTerminalName("xterm"), "");
  EXPECT_EQ(FallbackTerminalName("dumb"), "");
  EXPECT_EQ(FallbackTerminalName("foot-extra"), "");
}

}  // namespace
}  // namespace quadrell
