/*
 * Plays scripted keys into an in-memory console, runs LineEntry on them and checks the returned
 * text together with the echo, cursor and bells. EntryBench holds the console. Its Enter reports
 * an entry that is still waiting as nullopt, so a test can look at the screen in the middle of an
 * edit. Keys must be queued before Enter is called, since running out of them ends the call.
 */
#include "console/line_entry.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "console/memory_console.h"
#include "console/run_endings.h"
#include "tests/support/maps/key_script.h"
#include "tests/support/maps/screen_map.h"

namespace quadrell {
namespace {

using testing::TypeKeys;

// A console with the colours of an entry field, ready for one entry.
class EntryBench {
 public:
  // The order of these three matters: members are built as declared, and each initializer uses the
  // ones above it.
  MemoryConsole device;
  TextScreen screen{device};
  Console console{device, screen};

  // Clearing in 0 on 3 and then writing in 15 on 1 marks the cells: attribute 0x30 is an untouched
  // cell, 0x1F (1 * 16 + 15) one the entry wrote.
  EntryBench() {
    screen.SetColours(0, 3);
    screen.ClearScreen();
    screen.SetColours(15, 1);
  }

  // The entry's text, or nothing when the keys ran out while it waited.
  std::optional<Text> Enter(std::string_view prompt = "") {
    // The exception abandons the entry, so the next Enter begins a new, empty one. BreakStop is
    // not caught here and reaches the test.
    try {
      return LineEntry(console, prompt);
    } catch (const KeysExhausted&) {
      return std::nullopt;
    }
  }

  // Trailing blanks are cut, so a row of blanks compares equal to "".
  std::string Row(int row) const {
    std::string text = testing::MapOf(device).GlyphRow(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

// EntryBench stays apart from the fixture so that a table test can also build a new one for each
// case.
class LineEntryTest : public ::testing::Test, public EntryBench {};

struct EditCase {
  const char* keys;
  std::optional<std::string> returned;  // nothing: still editing when the keys ran out
  const char* echo;                     // row 10, trailing blanks left out
  int cursorColumn;                     // where the cursor waits; 0 when the entry ended
  int bells;
};

// Typing overwrites until Ins: "abc", Home, Right, x gives "axc", and with Ins before the x
// "axbc". The returned text loses its outer blanks while the echo keeps them. Tab fills up to the
// next multiple of 8: after "ab" the c lands in column 9 and the cursor waits in 10. Ten keys
// without a use here ring ten bells, whereas F1, F12 and Ctrl-J are silent.
TEST_F(LineEntryTest, EditingKeys) {
  const EditCase cases[] = {
      {"12.5{Enter}", "12.5", "12.5", 0, 0},
      {"   12.5   {Enter}", "12.5", "   12.5", 0, 0},
      {"ab{Home}{BS}{Enter}", "b", "b", 0, 0},  // Backspace at 0 deletes at the position
      {"{BS}{Enter}", "", "", 0, 0},
      {"abc{BS}{BS}", std::nullopt, "a", 2, 0},
      {"abc{Left}{BS}", std::nullopt, "ac", 2, 0},
      {"ab{Right}", std::nullopt, "ab", 4, 0},  // Right at the end types a space
      {"ab{Right}c{Enter}", "ab c", "ab c", 0, 0},
      {"{Left}a{Enter}", "a", "a", 0, 0},
      {"abc{Home}{Right}x{Enter}", "axc", "axc", 0, 0},
      {"abc{Home}{Right}{Ins}x{Enter}", "axbc", "axbc", 0, 0},
      {"abc{Home}{Ins}{Right}x{Enter}", "axc", "axc", 0, 0},  // Right ends insert mode
      {"abc{Home}{Ins}{Del}x{Enter}", "xbc", "xbc", 0, 0},    // Del keeps it
      {"abc{Home}{Del}", std::nullopt, "bc", 1, 0},
      {"abc{Del}{Enter}", "abc", "abc", 0, 0},
      {"abc{Esc}d{Enter}", "d", "d", 0, 0},
      {"abc{^U}", std::nullopt, "", 1, 0},
      {"abc{Home}{End}d{Enter}", "abcd", "abcd", 0, 0},
      {"abc{^K}x{^N}y{Enter}", "xbcy", "xbcy", 0, 0},  // Ctrl-K and Ctrl-N are Home and End
      {"abc{^]}{^]}{^\\}x{Enter}", "abx", "abx", 0, 0},
      {"one two three{CtrlLeft}X{Enter}", "one two Xhree", "one two Xhree", 0, 0},
      {"one; two{CtrlLeft}{CtrlLeft}X{Enter}", "Xne; two", "Xne; two", 0, 0},
      {"one two{Home}{CtrlRight}X{Enter}", "one Xwo", "one Xwo", 0, 0},
      {"one two{Home}{^F}{^B}{^B}X{Enter}", "Xne two", "Xne two", 0, 0},
      {"abcdef{Home}{Right}{Right}{CtrlEnd}", std::nullopt, "ab", 3, 0},
      {"abcdef{Home}{^E}", std::nullopt, "", 1, 0},
      {"ab{Tab}c", std::nullopt, "ab      c", 10, 0},
      {"12345678{Tab}", std::nullopt, "12345678", 17, 0},
      {"{Up}{Down}{CtrlHome}{CtrlPgDn}{^G}{^L}{^^}{^_}{Other}{^@}{Enter}", "", "", 0, 10},
      {"{F1}{F12}{^J}a{Enter}", "a", "a", 0, 0},
      {"{^A}{^D}{^O}{^P}{^Q}{^S}{^V}{^Z}", std::nullopt, "☺♦☼►◄‼▬→", 9, 0},
      {"\xE9\xCD{Enter}", "\xE9\xCD", "Θ═", 0, 0},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.keys);
    // A new bench for each case keeps the last echo and bell count out of this one.
    EntryBench fresh;
    fresh.screen.PlaceCursor(10, 1);
    TypeKeys(fresh.device, c.keys);
    EXPECT_EQ(fresh.Enter(), c.returned);
    EXPECT_EQ(fresh.Row(10), c.echo);
    EXPECT_EQ(fresh.device.bells(), c.bells);
    if (c.cursorColumn != 0) {
      EXPECT_EQ(fresh.device.cursorRow(), 10);
      EXPECT_EQ(fresh.device.cursorColumn(), c.cursorColumn);
    }
  }
}

TEST_F(LineEntryTest, CursorIsUnderlineInOverwriteAndHalfBlockInInsertAndHiddenAfter) {
  screen.PlaceCursor(10, 1);
  TypeKeys(device, "ab");
  EXPECT_EQ(Enter(), std::nullopt);
  EXPECT_EQ(device.cursorShape(), CursorShape::kUnderline);
  TypeKeys(device, "{Ins}");
  EXPECT_EQ(Enter(), std::nullopt);
  EXPECT_EQ(device.cursorShape(), CursorShape::kHalfBlock);
  TypeKeys(device, "{Enter}");
  // The empty result shows that "ab" from the first, abandoned entry is not carried over.
  EXPECT_EQ(Enter(), "");
  EXPECT_EQ(device.cursorShape(), CursorShape::kHidden);
  EXPECT_EQ((std::pair{screen.row(), screen.column()}), std::pair(11, 1));
}

// The 256th x is refused with one bell, and Enter still ends the entry with the 255 that fit.
TEST_F(LineEntryTest, TheTextStopsAt255Characters) {
  screen.PlaceCursor(1, 1);
  TypeKeys(device, std::string(256, 'x') + "{Enter}");
  EXPECT_EQ(Enter(), std::string(255, 'x'));
  EXPECT_EQ(device.bells(), 1);
}

// 20 + 230 makes 250 characters, so the 16 are refused with a single bell and the 5 after them
// fill the text to exactly 255.
TEST_F(LineEntryTest, TypedAheadKeysArePlacedInGroupsAndAGroupPastTheLimitIsRefusedWhole) {
  screen.PlaceCursor(1, 1);
  device.Paste(std::string(20, 'a'));  // groups of 16 and 4: all fit
  TypeKeys(device, std::string(230, 'b'));
  device.Paste(std::string(16, 'c'));                    // 250 + 16 would pass 255
  device.PasteKeys(testing::ParseKeys("ddddd{Enter}"));  // the group of 5 fits
  EXPECT_EQ(Enter(), std::string(20, 'a') + std::string(230, 'b') + "ddddd");
  EXPECT_EQ(device.bells(), 1);
}

// The prompt's 79 characters leave only column 80 of row 25 for the a. The b then scrolls rows
// 1-24 and goes to row 24, while row 25 stays where it is.
TEST_F(LineEntryTest, EchoWrapsAtColumn80AndScrollsOnRow25) {
  screen.PlaceCursor(1, 1);
  screen.WriteText("top");
  screen.PlaceCursor(25, 1);
  TypeKeys(device, "ab");
  EXPECT_EQ(Enter(std::string(79, 'p')), std::nullopt);
  EXPECT_EQ(device.At(25, 80).code, 'a');
  EXPECT_EQ(device.At(24, 1).code, 'b');
  EXPECT_NE(device.At(1, 1).code, 't');  // rows 1-24 scrolled once
  EXPECT_EQ((std::pair{device.cursorRow(), device.cursorColumn()}), std::pair(24, 2));
}

TEST_F(LineEntryTest, EditingBackAcrossAWrapFromRow25FollowsTheEcho) {
  // The echo went from (25, 80) on to (24, 1); the cell before (24, 1) is
  // (25, 80), not column 80 of row 23.
  screen.PlaceCursor(25, 1);
  // The second Backspace has to step from (24, 1) back to (25, 80), where the c then replaces the
  // a.
  TypeKeys(device, "ab{BS}{BS}c");
  EXPECT_EQ(Enter(std::string(79, 'p')), std::nullopt);
  EXPECT_EQ(device.At(25, 80).code, 'c');
  EXPECT_EQ(device.At(24, 1).code, ' ');
  EXPECT_EQ(device.At(23, 80).code, ' ');
  EXPECT_EQ((std::pair{device.cursorRow(), device.cursorColumn()}), std::pair(24, 1));
}

TEST_F(LineEntryTest, EnterOnRow25ScrollsAndLeavesTheCursorOnRow24) {
  screen.PlaceCursor(1, 1);
  screen.WriteText("top");
  screen.PlaceCursor(25, 10);
  TypeKeys(device, "ab{Enter}");
  EXPECT_EQ(Enter(), "ab");
  // Row 25 takes no part in the scroll, so the typed text is still there.
  EXPECT_EQ(Row(25), std::string(9, ' ') + "ab");
  EXPECT_NE(device.At(1, 1).code, 't');
  EXPECT_EQ((std::pair{screen.row(), screen.column()}), std::pair(24, 1));
}

// The a, b and c fill columns 78-80 and the d goes to (6, 1). Two Lefts lead back to column 80, so
// X replaces the c and the cursor moves on to (6, 1) again.
TEST_F(LineEntryTest, LeftFromColumnOneGoesToColumn80OfTheRowAbove) {
  screen.PlaceCursor(5, 78);
  TypeKeys(device, "abcd{Left}{Left}X");
  EXPECT_EQ(Enter(), std::nullopt);
  EXPECT_EQ(Row(5).substr(77), "abX");
  EXPECT_EQ((std::pair{device.cursorRow(), device.cursorColumn()}), std::pair(6, 1));
}

// Ten characters from column 75 put "abcdef" on row 5 and "ghij" on row 6. Three deletions pull
// the j to (6, 1), and columns 2-4 must be blanked.
TEST_F(LineEntryTest, ShorterTextBlanksTheCellsItNoLongerCovers) {
  screen.PlaceCursor(5, 75);
  TypeKeys(device, "abcdefghij{Home}{Del}{Del}{Del}");
  EXPECT_EQ(Enter(), std::nullopt);
  EXPECT_EQ(Row(5).substr(74), "defghi");
  EXPECT_EQ(Row(6), "j");
  EXPECT_EQ(device.At(6, 4).attribute, 0x1F);  // blanked in the entry's colours
  EXPECT_EQ(device.At(6, 5).attribute, 0x30);  // never written
}

struct FieldCase {
  const char* line;
  const char* value;
};

TEST_F(LineEntryTest, OneValuePerLineWithDoubleQuotes) {
  const FieldCase cases[] = {
      {"\"a,b\"", "a,b"},
      {"  \"a,b\"   ", "a,b"},
      {"\"abc   ", "abc   "},  // no closing quote: everything after the opening one
      {"a\"b", "a\"b"},        // a quote further in is an ordinary character
      {"   ", ""},
      {"\"\"", ""},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Each Enter moves the cursor down, so every case is put back on row 10.
    screen.PlaceCursor(10, 1);
    TypeKeys(device, std::string(c.line) + "{Enter}");
    EXPECT_EQ(Enter(), c.value);
    // The count runs on over all cases, so 0 means that none of them rang.
    EXPECT_EQ(device.bells(), 0);
  }
}

TEST_F(LineEntryTest, ACommaOrTextAfterTheClosingQuoteAsksAgain) {
  for (const char* refused : {"1,5", "\"a,b\"x"}) {
    SCOPED_TRACE(refused);
    screen.SetColours(0, 3);
    // Both cases end with the same rows 12 and 13, so without clearing, the second could pass on
    // what the first left.
    screen.ClearScreen();
    screen.PlaceCursor(10, 5);
    TypeKeys(device, std::string(refused) + "{Enter}7{Enter}");
    EXPECT_EQ(Enter("? "), "7");
    // The refused line stays on show; the new prompt starts in column 1, not in column 5 where the
    // first one stood.
    EXPECT_EQ(Row(10), "    ? " + std::string(refused));
    EXPECT_EQ(Row(11), "");
    EXPECT_EQ(Row(12), "Redo from start");
    EXPECT_EQ(Row(13), "? 7");
  }
}

TEST_F(LineEntryTest, BreakWritesBreakAfterTheTextAndDiscardsWaitingKeys) {
  screen.PlaceCursor(10, 1);
  TypeKeys(device, "abc{Home}");
  // Character 3 is the break, and the two z wait behind it.
  device.PasteKeys({Key::Char(3), Key::Char('z'), Key::Char('z')});
  TypeKeys(device, "q");  // the key for "Hit any key"
  EXPECT_THROW(LineEntry(console, ""), BreakStop);
  // Home had moved the cursor onto the a, yet *Break* goes after the whole text instead of over
  // it.
  EXPECT_EQ(Row(10), "abc*Break*");
  EXPECT_EQ(EndAfterBreak(console), kBreakStatus);
  EXPECT_EQ(Row(11), "Hit any key to return to system");
  EXPECT_EQ(device.keysLeft(), 0u);
  EXPECT_EQ(Row(12), "");
  EXPECT_EQ((std::pair{screen.row(), screen.column()}), std::pair(12, 1));

  // The Break key raises the same stop as character 3.
  TypeKeys(device, "{Break}");
  EXPECT_THROW(LineEntry(console, ""), BreakStop);
}

}  // namespace
}  // namespace quadrell
