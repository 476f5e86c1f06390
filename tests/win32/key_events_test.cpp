// Key events of the Windows console as line entry's keys, and the keys of a
// keyboard that is a file or a pipe.
#include "win32/key_events.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "win32/piped_keys.h"

namespace quadrell {

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Key;
// inside the unnamed namespace below it would not be found for a Key. The code is printed as a
// number because many codes are control characters: ENTER shows as Char(13).
void PrintTo(const Key& key, std::ostream* os) {
  if (key.IsChar()) {
    *os << "Char(" << static_cast<int>(key.code()) << ")";
  } else {
    *os << "Extended(" << static_cast<int>(key.extended()) << ")";
  }
}

namespace {

constexpr DWORD kCtrl = LEFT_CTRL_PRESSED;
constexpr DWORD kShift = SHIFT_PRESSED;
constexpr DWORD kAlt = LEFT_ALT_PRESSED;
// Windows reports AltGr as right Alt together with left Ctrl. The pair must still type its
// character, as in the AltGr-Q row, while Alt alone with x gives kOther.
constexpr DWORD kAltGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;
// An event that yields no key at all, as opposed to kOther, which is a key that is delivered.
constexpr std::optional<Key> kNothing = std::nullopt;

constexpr Key C(std::uint8_t code) {
  return Key::Char(code);
}
constexpr Key X(ExtendedKey key) {
  return Key::Extended(key);
}

// One console event and the key expected from it. The down field comes last with a default, so
// that only a row for a release has to state it.
struct Case {
  const char* what;
  WORD virtualKey;
  wchar_t character;
  DWORD state;
  std::optional<Key> key;
  BOOL down = TRUE;
};

// Characters arrive as UTF-16 and are expected as code page 437 codes: U+00E9 becomes 130 and
// U+2554 becomes 201. The two halves of an emoji arrive as two events, of which only the second
// gives a key, so one emoji counts as one key.
const Case kCases[] = {
    {"a", 'A', L'a', 0, C('a')},
    {"Shift-a", 'A', L'A', kShift, C('A')},
    {"the release of a", 'A', L'a', 0, kNothing, FALSE},
    {"Shift alone", VK_SHIFT, 0, kShift, kNothing},
    {"Ctrl alone", VK_CONTROL, 0, kCtrl, kNothing},
    {"ENTER", VK_RETURN, L'\r', 0, C(13)},
    {"Esc", VK_ESCAPE, 27, 0, C(27)},
    {"Backspace", VK_BACK, 8, 0, C(8)},
    {"Tab", VK_TAB, 9, 0, C(9)},
    {"Ctrl-C, with processed input off", 'C', 3, kCtrl, C(3)},
    {"Ctrl-U", 'U', 21, kCtrl, C(21)},
    {"Ctrl-Break", VK_CANCEL, 3, kCtrl, X(ExtendedKey::kBreak)},
    {"Left", VK_LEFT, 0, 0, X(ExtendedKey::kLeft)},
    {"Shift-Left is Left", VK_LEFT, 0, kShift, X(ExtendedKey::kLeft)},
    {"Ctrl-Left", VK_LEFT, 0, kCtrl, X(ExtendedKey::kCtrlLeft)},
    {"Ctrl-Right", VK_RIGHT, 0, RIGHT_CTRL_PRESSED, X(ExtendedKey::kCtrlRight)},
    {"Right", VK_RIGHT, 0, 0, X(ExtendedKey::kRight)},
    {"Up", VK_UP, 0, 0, X(ExtendedKey::kUp)},
    {"Down", VK_DOWN, 0, 0, X(ExtendedKey::kDown)},
    {"Ctrl-Up", VK_UP, 0, kCtrl, X(ExtendedKey::kOther)},
    {"Home", VK_HOME, 0, 0, X(ExtendedKey::kHome)},
    {"Ctrl-Home", VK_HOME, 0, kCtrl, X(ExtendedKey::kCtrlHome)},
    {"End", VK_END, 0, 0, X(ExtendedKey::kEnd)},
    {"Ctrl-End", VK_END, 0, kCtrl, X(ExtendedKey::kCtrlEnd)},
    {"Ins", VK_INSERT, 0, 0, X(ExtendedKey::kInsert)},
    {"Del", VK_DELETE, 0, 0, X(ExtendedKey::kDelete)},
    {"keypad 4, Num Lock on", VK_NUMPAD4, L'4', NUMLOCK_ON, C('4')},
    {"PgUp", VK_PRIOR, 0, 0, X(ExtendedKey::kOther)},
    {"PgDn", VK_NEXT, 0, 0, X(ExtendedKey::kOther)},
    {"Ctrl-PgDn", VK_NEXT, 0, kCtrl, X(ExtendedKey::kCtrlPageDown)},
    {"F1", VK_F1, 0, 0, X(ExtendedKey::kF1)},
    {"F10", VK_F10, 0, 0, X(ExtendedKey::kF10)},
    {"F12", VK_F12, 0, 0, X(ExtendedKey::kF12)},
    {"Shift-F1", VK_F1, 0, kShift, X(ExtendedKey::kOther)},
    {"Ctrl-F5", VK_F5, 0, kCtrl, X(ExtendedKey::kOther)},
    {"Alt-F12", VK_F12, 0, kAlt, X(ExtendedKey::kOther)},
    {"Alt-x", 'X', L'x', kAlt, X(ExtendedKey::kOther)},
    {"Alt-Left", VK_LEFT, 0, kAlt, X(ExtendedKey::kOther)},
    {"AltGr-Q types @", 'Q', L'@', kAltGr, C('@')},
    {"e acute", 'E', L'\u00E9', 0, C(130)},
    {"the pound sign", '3', L'\u00A3', kShift, C(156)},
    {"a box corner", 0, L'\u2554', 0, C(201)},
    {"a no-break space", VK_SPACE, L'\u00A0', 0, C(255)},
    {"the euro sign, not in code page 437", 'E', L'\u20AC', kAltGr, X(ExtendedKey::kOther)},
    {"the glyph of code 13 is not ENTER", 0, L'\u266A', 0, X(ExtendedKey::kOther)},
    {"the first half of an emoji", 0, static_cast<wchar_t>(0xD83D), 0, kNothing},
    {"its second half", 0, static_cast<wchar_t>(0xDE00), 0, X(ExtendedKey::kOther)},
};

TEST(KeyEvents, EveryKeyEventAsTheKeyLineEntryReads) {
  for (const Case& c : kCases) {
    KEY_EVENT_RECORD event{};
    event.bKeyDown = c.down;
    event.wRepeatCount = 1;
    event.wVirtualKeyCode = c.virtualKey;
    event.uChar.UnicodeChar = c.character;
    event.dwControlKeyState = c.state;
    EXPECT_EQ(TranslateKeyEvent(event), c.key) << c.what;
  }
}

// Each string is handed over by an Add of its own, so the breaks between strings stand for the
// breaks between reads.
std::vector<Key> Piped(const std::vector<std::string>& reads) {
  PipedKeys keys;
  for (const std::string& bytes : reads) {
    keys.Add(bytes);
  }
  // The end is announced before any key is taken, since a last ESC could otherwise still be the
  // start of a sequence.
  keys.End();
  std::vector<Key> result;
  while (const std::optional<Key> key = keys.Next()) {
    result.push_back(*key);
  }
  return result;
}

// An LF is absorbed only directly after a CR, even when a read ends between them; two LFs in a row
// are therefore two ENTERs.
TEST(PipedKeys, ALineEndOfEitherKindIsOneEnter) {
  const std::vector<Key> expected = {C('1'), C(13), C('8'), C(13)};
  EXPECT_EQ(Piped({"1\r\n8\r\n"}), expected);
  EXPECT_EQ(Piped({"1\n8\n"}), expected);
  EXPECT_EQ(Piped({"1\r", "\n8\r", "\n"}), expected) << "CR and LF in two reads";
  EXPECT_EQ(Piped({"1\r8\r"}), expected);
  EXPECT_EQ(Piped({"\n\n"}), (std::vector<Key>{C(13), C(13)}));
}

// ESC [ D is the terminal's Left, and the bytes C3 A9 are UTF-8 for U+00E9, code 130. The final
// ESC has nothing after it and comes out as the Esc key, 27.
TEST(PipedKeys, BytesDecodeAsATerminalsWould) {
  EXPECT_EQ(Piped({"\x1b[D", "\xc3\xa9", "\x1b"}),
            (std::vector<Key>{X(ExtendedKey::kLeft), C(130), C(27)}));
}

}  // namespace
}  // namespace quadrell
