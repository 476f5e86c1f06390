#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/terminal/terminfo_entries.h"

namespace quadrell {

// Readable keys in failure messages.
void PrintTo(const Key& key, std::ostream* os) {
  if (key.IsChar()) {
    *os << "Char(" << static_cast<int>(key.code()) << ")";
  } else {
    *os << "Extended(" << static_cast<int>(key.extended()) << ")";
  }
}

namespace {

using Keys = std::vector<Key>;

constexpr Key C(std::uint8_t code) {
  return Key::Char(code);
}
constexpr Key X(ExtendedKey key) {
  return Key::Extended(key);
}
constexpr Key kOther = Key::Extended(ExtendedKey::kOther);

Keys Drain(KeyDecoder& decoder) {
  Keys keys;
  while (const std::optional<Key> key = decoder.Next()) {
    keys.push_back(*key);
  }
  return keys;
}

// The keys of `bytes` read in one piece, then a pause.
Keys DecodeAll(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Add(bytes);
  decoder.Timeout();
  return Drain(decoder);
}

struct Case {
  std::string bytes;
  Keys keys;
};

TEST(KeyDecoderTest, DecodesEachSequenceToItsKeys) {
  using E = ExtendedKey;
  const Case cases[] = {
      // Plain bytes and control codes.
      {"a~ 5", {C('a'), C('~'), C(' '), C('5')}},
      {"\r\n\t", {C(13), C(10), C(9)}},
      {"\x7f\b", {C(8), C(8)}},
      {"\x03\x1a\x15", {C(3), C(26), C(21)}},
      {std::string("\0\x1f", 2), {C(0), C(31)}},
      // Cursor keys, normal and application mode.
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {X(E::kUp), X(E::kDown), X(E::kRight), X(E::kLeft)}},
      {"\x1bOA\x1bOB\x1bOC\x1bOD", {X(E::kUp), X(E::kDown), X(E::kRight), X(E::kLeft)}},
      // Home and End in every spelling.
      {"\x1b[H\x1bOH\x1b[1~\x1b[7~", {X(E::kHome), X(E::kHome), X(E::kHome), X(E::kHome)}},
      {"\x1b[F\x1bOF\x1b[4~\x1b[8~", {X(E::kEnd), X(E::kEnd), X(E::kEnd), X(E::kEnd)}},
      {"\x1b[2~\x1b[3~", {X(E::kInsert), X(E::kDelete)}},
      {"\x1b[5~\x1b[6~\x1b[E\x1b[Z", {kOther, kOther, kOther, kOther}},
      // Function keys: SS3, VT220 and Linux console.
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {X(E::kF1), X(E::kF2), X(E::kF3), X(E::kF4)}},
      {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {X(E::kF1), X(E::kF2), X(E::kF3), X(E::kF4)}},
      {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {X(E::kF1), X(E::kF2), X(E::kF3), X(E::kF4), X(E::kF5)}},
      {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~", {X(E::kF5), X(E::kF6), X(E::kF7), X(E::kF8)}},
      {"\x1b[20~\x1b[21~\x1b[23~\x1b[24~", {X(E::kF9), X(E::kF10), X(E::kF11), X(E::kF12)}},
      // Ctrl forms: xterm modifier parameters, rxvt finals, old SS3 forms.
      {"\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F",
       {X(E::kCtrlLeft), X(E::kCtrlRight), X(E::kCtrlHome), X(E::kCtrlEnd)}},
      {"\x1b[6;5~\x1b[1;5~\x1b[4;5~", {X(E::kCtrlPageDown), X(E::kCtrlHome), X(E::kCtrlEnd)}},
      {"\x1bOd\x1bOc\x1b[7^\x1b[8^\x1b[6^",
       {X(E::kCtrlLeft), X(E::kCtrlRight), X(E::kCtrlHome), X(E::kCtrlEnd), X(E::kCtrlPageDown)}},
      {"\x1bO5D\x1bO5C", {X(E::kCtrlLeft), X(E::kCtrlRight)}},
      // Every other modifier, and Ctrl where it has no meaning, is no key.
      {"\x1b[1;2D\x1b[1;3C\x1b[1;6H\x1b[1;9F", {kOther, kOther, kOther, kOther}},
      {"\x1b[1;5A\x1bOa\x1b[1;5P\x1b[15;2~\x1b[3;5~", {kOther, kOther, kOther, kOther, kOther}},
      {"\x1b[a\x1b[2$\x1b[7@\x1b[7;5^", {kOther, kOther, kOther, kOther}},
      // The progressive keyboard enhancement: Esc, Ctrl and Alt keys.
      {"\x1b[27u\x1b[99;5u\x1b[122;5u\x1b[91;5u\x1b[97;3u\x1b[127u",
       {C(27), C(3), C(26), C(27), kOther, C(8)}},
      // Unknown and malformed sequences are consumed whole.
      {"\x1b[99~x\x1b[?1;2cy\x1b[1;2;3Az", {kOther, C('x'), kOther, C('y'), kOther, C('z')}},
      {"\x1b[[Zq\x1bO~q", {kOther, C('q'), kOther, C('q')}},
      // ... except a byte that cannot belong to them, which is input.
      {"\x1b[1\r\x1b[2\x1b[A\x1bO\r", {kOther, C(13), kOther, X(E::kUp), kOther, C(13)}},
      // The keypad in application mode types its characters.
      {"\x1bOp\x1bOy\x1bOn\x1bOk\x1bOM", {C('0'), C('9'), C('.'), C('+'), C(13)}},
      // Paste markers vanish; terminal replies in control strings too.
      {"\x1b[200~ab\x1b[201~", {C('a'), C('b')}},
      {"\x1bP1$r2 q\x1b\\x\x1b]11;rgb:0/0/0\x07y", {C('x'), C('y')}},
      {"\x1bPjunk\x1b[A", {X(E::kUp)}},
      // Esc on its own, Esc Esc, and Alt (Esc before a key).
      {"\x1b", {C(27)}},
      {"\x1b\x1b", {C(27), C(27)}},
      {"\x1b\x1b\x1b", {C(27), C(27), C(27)}},
      {"\x1b\x1bz", {C(27), kOther}},
      {"\x1b\x1b[D\x1b\x1bOP", {kOther, kOther}},
      {"\x1bx\x1b\r\x1b\x7f\x1b\xc3\xa9.", {kOther, kOther, kOther, kOther, C('.')}},
      // Cut short by the pause.
      {"\x1b[", {kOther}},
      {"\x1b[1;", {kOther}},
      {"\x1bO", {kOther}},
      {"\x1b[[", {kOther}},
      {"\x1bP1$r", {kOther}},
      // UTF-8: code page 437 characters are typed, everything else is refused.
      {"\xc3\xa9\xe2\x95\x90\xc2\xa0", {C(130), C(205), C(255)}},
      {"\xe2\x82\xac\xf0\x9f\x98\x80", {kOther, kOther}},
      {"\xe2\x8c\x82", {C(127)}},
      // The glyphs of control codes would act as those keys: refused.
      {"\xe2\x86\x90\xe2\x99\xaa\xe2\x99\xa5\xe2\x97\x98", {kOther, kOther, kOther, kOther}},
      // Invalid UTF-8: one refusal per broken character, nothing swallowed.
      {"\xc3"
       "A",
       {kOther, C('A')}},
      {"\xc0\xaf\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80", {kOther, kOther, kOther, kOther}},
      {"\x80\xbf\xff\xfe", {kOther, kOther, kOther, kOther}},
      {"\xe2\x95", {kOther}},
      {"\xe2\x95\x1b[A", {kOther, X(E::kUp)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeAll(c.bytes), c.keys) << ::testing::PrintToString(c.bytes);
  }
}

// Every key string of the st-256color and linux entries is its key, read
// whole or byte by byte, with the Alt prefix before it no key.
TEST(KeyDecoderTest, TheTerminalsOwnKeyStringsAreItsKeys) {
  using E = ExtendedKey;
  const struct {
    const char* term;
    TerminfoEntry entry;
    std::vector<std::pair<const char*, Key>> keys;
  } terminals[] = {
      {"st-256color",
       testing::StEntry(),
       {{"\x1b[2~", X(E::kInsert)},
        {"\x1b[3~", X(E::kDelete)},
        {"\x1b[1~", X(E::kHome)},
        {"\x1b[4~", X(E::kEnd)},
        {"\x1bOD", X(E::kLeft)},
        {"\x1bOC", X(E::kRight)},
        {"\x1bOP", X(E::kF1)},
        {"\x1b[15~", X(E::kF5)},
        {"\x1b[1;5D", X(E::kCtrlLeft)},
        {"\x1b[1;5C", X(E::kCtrlRight)},
        {"\x1b[6;5~", X(E::kCtrlPageDown)},
        {"\x1b[3;2~", kOther}}},
      {"linux",
       testing::LinuxEntry(),
       {{"\x1b[2~", X(E::kInsert)},
        {"\x1b[3~", X(E::kDelete)},
        {"\x1b[1~", X(E::kHome)},
        {"\x1b[4~", X(E::kEnd)},
        {"\x1b[D", X(E::kLeft)},
        {"\x1b[C", X(E::kRight)},
        {"\x1b[[A", X(E::kF1)},
        {"\x1b[[E", X(E::kF5)},
        {"\x1b[17~", X(E::kF6)},
        {"\x1b[24~", X(E::kF12)}}},
  };
  for (const auto& [term, entry, keys] : terminals) {
    const TerminalCapabilities capabilities = CapabilitiesOf(entry, {term, "", "UTF-8"});
    for (const auto& [bytes, key] : keys) {
      SCOPED_TRACE(std::string(term) + " " + ::testing::PrintToString(std::string(bytes)));
      const std::string input = std::string(bytes) + "a\x1b" + bytes;
      KeyDecoder whole;
      whole.UseKeyStrings(capabilities.keys);
      whole.Add(input);
      whole.Timeout();
      KeyDecoder bytewise;
      bytewise.UseKeyStrings(capabilities.keys);
      for (const char c : input) {
        bytewise.Add(std::string(1, c));
      }
      bytewise.Timeout();
      const Keys expected = {key, C('a'), kOther};
      EXPECT_EQ(Drain(whole), expected);
      EXPECT_EQ(Drain(bytewise), expected);
    }
  }
}

// Where a terminal's key string and the built-in meaning differ, the
// terminal's wins; one that is no whole sequence is not taken.
TEST(KeyDecoderTest, AKeyStringOfTheTerminalWinsOverTheBuiltInMeaning) {
  KeyDecoder decoder;
  decoder.UseKeyStrings({{"\x1b[P", X(ExtendedKey::kDelete)},
                         {"\x1b[1", X(ExtendedKey::kHome)},
                         {"\x1b[1;5X", X(ExtendedKey::kCtrlEnd)}});
  decoder.Add("\x1b[P\x1b[1;5");
  EXPECT_EQ(Drain(decoder), Keys{X(ExtendedKey::kDelete)});
  decoder.Add("X\x1b[1");
  EXPECT_EQ(Drain(decoder), Keys{X(ExtendedKey::kCtrlEnd)});
  decoder.Timeout();
  EXPECT_EQ(Drain(decoder), Keys{kOther});
}

TEST(KeyDecoderTest, MouseReportsAndModeAnswersAreNoKeys) {
  KeyDecoder decoder;
  decoder.Add("\x1b[M !!a\x1b[M\x1b[A\x1b\x1b[?2026;2$yb\x1b[?2026;0$y\x1b[?0u\x1b[25;3R\x1b[1;2R");
  decoder.Timeout();
  // CSI 1;2R is Shift-F3, not the answer: the probe is never on row 1.
  EXPECT_EQ(Drain(decoder), (Keys{C('a'), C(27), C('b'), kOther}));
  std::vector<std::pair<int, bool>> reports;
  while (const std::optional<TerminalReport> report = decoder.NextReport()) {
    reports.emplace_back(report->mode, report->Known());
  }
  EXPECT_EQ(reports, (std::vector<std::pair<int, bool>>{{2026, true},
                                                        {2026, false},
                                                        {TerminalReport::kKeyboardFlags, true},
                                                        {TerminalReport::kCursorPosition, true}}));
  // Cut short by the pause, a mouse report is still swallowed.
  EXPECT_EQ(DecodeAll("\x1b[M !"), Keys{});
}

TEST(KeyDecoderTest, TypedBytesOfAnEightBitSetAreItsCharacters) {
  const TerminalCapabilities capabilities =
      CapabilitiesOf(testing::XtermEntry(), {"xterm", "", "ISO-8859-1"});
  KeyDecoder decoder;
  decoder.UseEightBitInput(capabilities.glyphs);
  // é, µ, ¤ (not in code page 437), a C1 byte, then plain ASCII and a key.
  decoder.Add("\xe9\xb5\xa4\x85z\x1b[A");
  EXPECT_EQ(Drain(decoder), (Keys{C(0x82), C(0xE6), kOther, kOther, C('z'), X(ExtendedKey::kUp)}));
}

TEST(KeyDecoderTest, SplitInputDecodesAsOnePiece) {
  const std::string inputs[] = {
      "\x1b[1;5D",          "\x1b[[E", "\x1b\x1b[A", "\xc3\xa9\xe2\x95\x90", "\x1b[200~a\x1b[201~",
      "\x1bP1$r2 q\x1b\\x",
  };
  for (const std::string& input : inputs) {
    const Keys expected = DecodeAll(input);
    for (std::size_t cut = 1; cut < input.size(); ++cut) {
      KeyDecoder decoder;
      decoder.Add(input.substr(0, cut));
      decoder.Add(input.substr(cut));
      decoder.Timeout();
      EXPECT_EQ(Drain(decoder), expected) << ::testing::PrintToString(input) << " cut at " << cut;
    }
    KeyDecoder bytewise;
    for (const char c : input) {
      bytewise.Add(std::string_view(&c, 1));
    }
    bytewise.Timeout();
    EXPECT_EQ(Drain(bytewise), expected) << ::testing::PrintToString(input) << " byte by byte";
  }
}

TEST(KeyDecoderTest, WaitsForTheRestUntilThePause) {
  KeyDecoder decoder;
  decoder.Add("a\x1b");
  EXPECT_EQ(Drain(decoder), Keys{C('a')});
  EXPECT_TRUE(decoder.Incomplete());
  decoder.Add("[");
  EXPECT_EQ(Drain(decoder), Keys{});
  decoder.Add("D");
  EXPECT_EQ(Drain(decoder), Keys{X(ExtendedKey::kLeft)});
  EXPECT_FALSE(decoder.Incomplete());

  // Esc, then silence: the Esc key, and nothing held afterwards.
  decoder.Add("\x1b");
  EXPECT_EQ(Drain(decoder), Keys{});
  decoder.Timeout();
  EXPECT_EQ(Drain(decoder), Keys{C(27)});
  EXPECT_FALSE(decoder.Incomplete());

  // A pause with nothing held changes nothing.
  decoder.Timeout();
  EXPECT_EQ(Drain(decoder), Keys{});
}

TEST(KeyDecoderTest, OverlongSequenceIsSkippedWithoutHoldingIt) {
  KeyDecoder decoder;
  decoder.Add("\x1b[");
  for (int i = 0; i < 1000; ++i) {
    decoder.Add("1;");
  }
  decoder.Add("5Dz");
  EXPECT_EQ(Drain(decoder), (Keys{kOther, C('z')}));
  EXPECT_FALSE(decoder.Incomplete());
}

TEST(KeyDecoderTest, LongBurstsDecodeWholly) {
  KeyDecoder decoder;
  decoder.Add(std::string(100000, '\x1b'));
  decoder.Timeout();
  const Keys keys = Drain(decoder);
  ASSERT_EQ(keys.size(), 100000u);
  EXPECT_EQ(keys.back(), C(27));

  std::string paste;
  for (int i = 0; i < 20000; ++i) {
    paste += "a\xc3\xa9\x1b[C";
  }
  decoder.Add(paste);
  EXPECT_EQ(Drain(decoder).size(), 60000u);
  EXPECT_FALSE(decoder.Incomplete());
}

// Random bytes in random pieces: nothing crashes, no key comes from
// nowhere, the split never matters, and a pause leaves nothing held.
TEST(KeyDecoderTest, RandomInputInRandomPiecesDecodesAsOnePiece) {
  std::mt19937 random(20261222);
  // Bytes that make sequences likely, and some of everything else.
  const std::string alphabet =
      std::string("\x1b\x1b[[O;15~^$\x07\\P\xc3\xe2\x95\xa9\x80\xff\raA") + '\0';
  for (int round = 0; round < 2000; ++round) {
    std::string input;
    const int length = std::uniform_int_distribution<int>(1, 40)(random);
    for (int i = 0; i < length; ++i) {
      if (random() % 4 == 0) {
        input += static_cast<char>(random() % 256);
      } else {
        input += alphabet[random() % alphabet.size()];
      }
    }
    const Keys expected = DecodeAll(input);
    EXPECT_LE(expected.size(), input.size());
    KeyDecoder decoder;
    std::size_t at = 0;
    while (at < input.size()) {
      const std::size_t piece = std::uniform_int_distribution<std::size_t>(1, 5)(random);
      decoder.Add(std::string_view(input).substr(at, piece));
      at += piece;
    }
    decoder.Timeout();
    EXPECT_FALSE(decoder.Incomplete());
    ASSERT_EQ(Drain(decoder), expected) << ::testing::PrintToString(input);
  }
}

}  // namespace
}  // namespace quadrell
