/*
 * Checks how a terminfo entry, together with the terminal's name, colour variable and codeset,
 * decides what may be sent to the terminal and which entries are refused. Entries come from shared
 * builders, and a test that needs a variant edits its own copy, adding or erasing one flag, number
 * or string. CapabilitiesOf then turns entry and environment into the dialect, keys, keypad
 * strings and glyph encoding that the tests compare. The refusal, quoting and fallback name
 * functions are called directly, without building capabilities.
 */
#include "terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include "tests/terminal/terminfo_entries.h"

namespace quadrell {
namespace {

// One row of the table: term, entry and colorTerm go in, the remaining fields are what must come
// out. The name and the entry are separate inputs, so a row can pair an entry with a name that is
// not its own.
struct Expected {
  const char* term;
  TerminfoEntry entry;
  // Both "truecolor" and "24bit" lift the depth to true colour, even for the screen entry, which
  // gets eight colours without them.
  const char* colorTerm;
  bool erase;
  bool eraseCharacters;
  bool repeat;
  bool regionScroll;
  ColourDepth depth;
  CursorShapes shapes;
  // The name counts here as well as XT: the same StEntry gives false as st-256color and true as
  // vt420.
  bool questions;
};

TEST(TerminalCapabilities, WeighOnlyWhatTheEntryAndTheEnvironmentSay) {
  using testing::LinuxEntry;
  using testing::ScreenEntry;
  using testing::StEntry;
  using testing::Vt100Entry;
  using testing::XtermEntry;
  TerminfoEntry direct = XtermEntry();
  // This flag alone gives true colour; the row leaves colorTerm empty to show it.
  direct.flags.insert("RGB");
  TerminfoEntry withoutXt = XtermEntry();
  withoutXt.flags.erase("XT");
  TerminfoEntry boldWithoutColour = LinuxEntry();
  // ncv is a bit mask of the attributes that cannot be combined with colours. 32 is the bit for
  // bold, so bold cannot serve to brighten a colour and the depth becomes kAnsi8WithoutBold.
  boldWithoutColour.numbers["ncv"] = 32;
  constexpr auto k16 = ColourDepth::kAnsi16;
  constexpr auto kRgb = ColourDepth::kTrueColour;
  constexpr auto kStyle = CursorShapes::kStyle;
  const Expected cases[] = {
      {"xterm-256color", XtermEntry(), "", true, true, true, true, k16, kStyle, true},
      {"xterm-256color", XtermEntry(), "truecolor", true, true, true, true, kRgb, kStyle, true},
      {"xterm-direct", direct, "", true, true, true, true, kRgb, kStyle, true},
      // Questions only where the entry says XT, whatever the name.
      {"xterm-256color", withoutXt, "", true, true, true, true, k16, kStyle, false},
      {"screen", ScreenEntry(), "", false, false, false, true, ColourDepth::kAnsi8,
       CursorShapes::kVisibility, false},
      {"screen", ScreenEntry(), "24bit", false, false, false, true, kRgb, CursorShapes::kVisibility,
       false},
      {"linux", LinuxEntry(), "", true, true, false, true, ColourDepth::kAnsi8,
       CursorShapes::kVisibility, false},
      {"linux", boldWithoutColour, "", true, true, false, true, ColourDepth::kAnsi8WithoutBold,
       CursorShapes::kVisibility, false},
      {"st-256color", StEntry(), "", true, true, false, true, k16, kStyle, false},
      // An entry that has Ss and XT, whatever its name.
      {"vt420", StEntry(), "", true, true, false, true, k16, kStyle, true},
      // No colours: erases would show the terminal's own.
      {"vt100", Vt100Entry(), "", false, false, false, true, ColourDepth::kMonochrome,
       CursorShapes::kNone, false},
  };
  for (const Expected& expected : cases) {
    SCOPED_TRACE(std::string(expected.term) + " " + expected.colorTerm);
    const TerminalCapabilities capabilities =
        CapabilitiesOf(expected.entry, {expected.term, expected.colorTerm, "UTF-8"});
    // A reference into capabilities, which therefore has to stay a named local for the whole loop
    // body.
    const TerminalDialect& dialect = capabilities.dialect;
    EXPECT_EQ(dialect.erasesInColour(), expected.erase);
    // A length below kNoWay means that the entry has some way to erase 3 characters. The length is
    // asked only when erases take the current colour, so a terminal that lacks this counts as
    // false whatever strings it has.
    EXPECT_EQ(dialect.erasesInColour() && dialect.EraseCharactersLength(3) < kNoWay,
              expected.eraseCharacters);
    EXPECT_EQ(dialect.repeats(), expected.repeat);
    EXPECT_EQ(dialect.scrollsRegion(), expected.regionScroll);
    EXPECT_EQ(dialect.depth(), expected.depth);
    EXPECT_EQ(dialect.cursorShapes(), expected.shapes);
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
  // An entry can leave both strings empty, and then there is nothing to send.
  EXPECT_EQ(console.keypadOn, "");
  EXPECT_EQ(console.keypadOff, "");
}

// A key string that no typed key shares is the entry's key, whatever byte
// it starts with; one that Backspace or Enter share keeps their meaning.
TEST(TerminalCapabilities, KeyStringsThatCannotBeTypedKeys) {
  TerminfoEntry entry;
  // Dropped are "\b", "\n" and "x", which typing also produces. The string for kf1 stays although
  // it ends in "\r", because the whole string is weighed and not its single bytes.
  entry.strings = {{"cup", "\x1b=%p1%' '%+%c%p2%' '%+%c"},
                   {"kcub1", "\b"},
                   {"kcud1", "\n"},
                   {"kcuu1", "\x0b"},
                   {"kcuf1", "\x0c"},
                   {"khome", "\x1e"},
                   {"kf1", "\x01@\r"},
                   {"kf2", "x"}};
  const TerminalCapabilities capabilities = CapabilitiesOf(entry, {"adm3a", "", "UTF-8"});
  std::vector<std::string> taken;
  for (const KeyString& key : capabilities.keys) {
    taken.push_back(key.bytes);
  }
  // The order is compared too, and it is neither the order above nor that of the capability names.
  // Only the bytes are collected, so a string assigned to the wrong key would pass.
  EXPECT_EQ(taken, (std::vector<std::string>{"\x1e", "\x0c", "\x0b", "\x01@\r"}))
      << ::testing::PrintToString(taken);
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
    // ASCII and an empty codeset count as UTF-8; the other named codesets turn it off.
    EXPECT_EQ(CapabilitiesOf(testing::XtermEntry(), {"xterm", "", codeset}).glyphs.utf8(), utf8);
  }
}

TEST(TerminalCapabilities, SynchronizedOutputFromTheStartWhereTheEntryHasSync) {
  TerminfoEntry entry = testing::XtermEntry();
  // The string takes one parameter and tests whether it minus 1 is nonzero: 1 gives 0 and so
  // "\x1b[?2026h", 2 gives 1 and so "\x1b[?2026l".
  entry.strings.emplace("Sync", "\x1b[?2026%?%p1%{1}%-%tl%eh%;");
  EXPECT_TRUE(CapabilitiesOf(entry, {"xterm-256color", "", "UTF-8"}).synchronizedOutput);
}

// Only what cannot work is refused: hard copy, generic, no way to address
// the cursor.
TEST(TerminalCapabilities, RefusedOnlyWithoutAWayToPlaceTheCursor) {
  TerminfoEntry hardCopy = testing::XtermEntry();
  hardCopy.flags.insert("hc");
  TerminfoEntry generic = testing::XtermEntry();
  generic.flags.insert("gn");
  TerminfoEntry noCup = testing::XtermEntry();
  noCup.strings.erase("cup");
  TerminfoEntry noAddress = noCup;
  // vpa stays in the entry, so this also shows that setting the row alone is not enough.
  for (const char* name : {"hpa", "home"}) {
    noAddress.strings.erase(name);
  }
  TerminfoEntry fromHome = noAddress;
  // Differs from noAddress by home alone, which is enough to be accepted.
  fromHome.strings["home"] = "\x1b[H";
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
      {"no cup, but hpa and vpa", noCup, Refusal::kNone},
      {"no cup, but home and moves", fromHome, Refusal::kNone},
      {"no cup, hpa or home", noAddress, Refusal::kNoCursorPlacing},
      {"nothing", TerminfoEntry{}, Refusal::kNoCursorPlacing},
  };
  for (const auto& [what, entry, refusal] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(RefusalOf(entry), refusal);
    // The reason is empty exactly when nothing is refused, so each refusal in the table has a text
    // to show.
    EXPECT_EQ(RefusalReason(refusal).empty(), refusal == Refusal::kNone);
  }
}

// Nothing quoted from the environment can act on the terminal.
TEST(TerminalCapabilities, QuotedNamesCannotActOnTheTerminal) {
  const struct {
    std::string text;
    // ESC becomes \e, other control bytes and bytes from 0x80 become \x with two digits, and
    // quotes and backslashes get a backslash. Long text is cut, here from 4000 characters to 64,
    // with the dots after the closing quote. The C1 literal is split in two because a hex escape
    // would otherwise swallow the 2 that follows.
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
  // Empty means that there is no other name to try; xterm itself must not lead back to xterm.
  EXPECT_EQ(FallbackTerminalName("xterm"), "");
  EXPECT_EQ(FallbackTerminalName("dumb"), "");
  EXPECT_EQ(FallbackTerminalName("foot-extra"), "");
}

}  // namespace
}  // namespace quadrell
