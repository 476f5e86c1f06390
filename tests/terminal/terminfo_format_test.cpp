/*
 * Checks terminfo formatting and padding by feeding capability text to the code and comparing the
 * exact bytes that come back. Formatting and padding are separate steps: FormatTerminfo leaves
 * $<..> delays in its result as plain text, and Padded turns such delays into pad characters
 * according to the line speed and the rules. Most formatting cases run with fresh variables; one
 * test hands the same TerminfoVariables to two calls because its second result depends on the
 * first. DecimalLayout has no expected strings of its own here: FormatTerminfo is its reference,
 * so a change in the formatter moves both.
 */
#include "terminal/terminfo_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace quadrell {
namespace {

// Capabilities as the entries of ncurses 6.4 have them (infocmp -1).
constexpr const char* kXtermCup = "\x1b[%i%p1%d;%p2%dH";
// Three ranges of colour number: below 8 gives 3n, below 16 gives 9 and n - 8, and the rest gives
// 38;5;n. So 12 fails the first test, passes the second and prints 9 and 4. The cases use 3, 12
// and 200 to reach each branch.
constexpr const char* kXtermSetaf =
    "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
// The output follows the order of the text, not of the parameter numbers: 9 picks the character
// set first, then come 6, 5, 2, 1 or 3, 4 and 7. That is why the case with everything set expects
// 1;2;4;7;5;8. Parameter 8 is not read at all.
constexpr const char* kXtermSgr =
    "%?%p9%t\x1b(0%e\x1b(B%;\x1b[0%?%p6%t;1%;%?%p5%t;2%;%?%p2%t;4%;%?%p1%p3%|%t;7%;%?%p4%t;5%;"
    "%?%p7%t;8%;m";
// Here the character set is chosen after the m, by a single control byte, and the delay at the end
// must come through formatting untouched.
constexpr const char* kVt100Sgr =
    "\x1b[0%?%p1%p6%|%t;1%;%?%p2%t;4%;%?%p1%p3%|%t;7%;%?%p4%t;5%;m%?%p9%t\x0e%e\x0f%;$<2>";
// There is no %i, so positions stay zero-based, and each is sent as one character after adding the
// 32 of a space. Row 5 becomes 37, which is '%', and column 10 becomes 42, which is '*'.
constexpr const char* kAdm3aCup = "\x1b=%p1%' '%+%c%p2%' '%+%c";

// The first element of parameters is what %p1 reads. The name is used only to tell which row
// failed.
struct FormatCase {
  const char* name;
  std::string text;
  std::vector<int> parameters;
  std::string expected;
};

TEST(FormatTerminfo, PutsInTheParametersAsTheLibraryDoes) {
  // Some rows worth tracing: "%p1%i%d;%p1%d" with 4 gives 4;5, because the first push copied the
  // value before %i raised the parameter. "%{1}%d%d" with 7 and 8 gives 17: with no %p in the text
  // the parameters already lie on the stack, 7 above 8, and the constant goes on top of them.
  // "%{.2%d" gives 20, as the dot is taken for the closing mark of a constant 0, the 2 is plain
  // text and %d prints the 0.
  const FormatCase cases[] = {
      // Real capabilities.
      {"xterm cup", kXtermCup, {4, 7}, "\x1b[5;8H"},
      {"xterm cup at the origin", kXtermCup, {0, 0}, "\x1b[1;1H"},
      {"setaf, first branch", kXtermSetaf, {3}, "\x1b[33m"},
      {"setaf, else-if branch", kXtermSetaf, {12}, "\x1b[94m"},
      {"setaf, last else", kXtermSetaf, {200}, "\x1b[38;5;200m"},
      {"xterm sgr, nothing", kXtermSgr, {0, 0, 0, 0, 0, 0, 0, 0, 0}, "\x1b(B\x1b[0m"},
      {"xterm sgr, bold underline", kXtermSgr, {0, 1, 0, 0, 0, 1, 0, 0, 0}, "\x1b(B\x1b[0;1;4m"},
      {"xterm sgr, standout is reverse", kXtermSgr, {1, 0, 0, 0, 0, 0, 0, 0, 0}, "\x1b(B\x1b[0;7m"},
      {"xterm sgr, everything",
       kXtermSgr,
       {1, 1, 1, 1, 1, 1, 1, 0, 1},
       "\x1b(0\x1b[0;1;2;4;7;5;8m"},
      {"vt100 sgr keeps its delay", kVt100Sgr, {0, 0, 0, 1, 0, 0, 0, 0, 1}, "\x1b[0;5m\x0e$<2>"},
      {"adm3a cup, offset by a space", kAdm3aCup, {5, 10}, "\x1b=%*"},
      {"rep", "%p1%c\x1b[%p2%{1}%-%db", {'x', 5}, "x\x1b[4b"},
      // Output.
      {"%c of 0 is sent as 0x80", "%p1%c", {0}, "\x80"},
      {"%c of 256 too", "%p1%c", {256}, "\x80"},
      {"%c takes the low byte", "%p1%c%p2%c", {256 + 'A', -1}, "A\xff"},
      {"%c ignores a width", "%p1%5c", {'A'}, "A"},
      {"%s of a number is empty", "<%p1%s>", {65}, "<>"},
      {"%s pads the empty string", "<%p1%3s|%p1%:-2s>", {65}, "<   |  >"},
      {"%%", "100%%", {}, "100%"},
      {"%d of a negative", "%p1%d", {-5}, "-5"},
      {"%d of the lowest", "%p1%d", {INT_MIN}, "-2147483648"},
      {"%x %X %o", "%p1%x %p1%X %p1%o", {255}, "ff FF 377"},
      {"%x of a negative is unsigned", "%p1%x", {-1}, "ffffffff"},
      {"width and zeros", "[%p1%2d][%p1%02d][%p1%5.3d][%p1%.3d]", {7}, "[ 7][07][  007][007]"},
      {"left with a colon", "[%p1%:-3d]", {5}, "[5  ]"},
      {"a sign with a colon", "[%p1%:+d][%p1% d]", {5}, "[+5][ 5]"},
      {"alternate forms", "%p1%#x %p1%#o %p2%#x %p2%#o", {255, 0}, "0xff 0377 0 0"},
      {"no digits for zero at no precision", "[%p1%.0d]", {0}, "[]"},
      {"zeros after the sign", "[%p1%05d][%p1%:-05d]", {-42}, "[-0042][-42  ]"},
      {"a width is at most 4096", "%p1%9999d", {1}, std::string(4095, ' ') + "1"},
      // The stack and the parameters.
      {"%i once however often", "%i%i%p1%d;%p2%d;%p3%d", {0, 0, 0}, "1;1;0"},
      {"%i after a push leaves it", "%p1%i%d;%p1%d", {4}, "4;5"},
      {"missing parameters are 0", "%p2%d%p9%d", {7}, "00"},
      {"a tenth parameter is ignored", "%p9%d", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "9"},
      {"popping the empty stack gives 0", "%d%c", {}, "0\x80"},
      {"a full stack loses pushes",
       "%p1" +
           [] {
             // Shows that the stack holds 20 values. The 99 and the constants 1 to 19 fill it, the
             // push of 20 is dropped, and the two %d then pop 19 and 18.
             std::string pushes;
             for (int i = 1; i <= 20; ++i) {
               pushes += "%{" + std::to_string(i) + "}";
             }
             return pushes;
           }() +
           "%d;%d",
       {99},
       "19;18"},
      // Arithmetic, in postfix order.
      {"x-5", "%p1%{5}%-%d", {12}, "7"},
      {"+ * / m", "%p1%p2%+%d %p1%p2%*%d %p1%p2%/%d %p1%p2%m%d", {17, 5}, "22 85 3 2"},
      {"truncating division", "%p1%p2%/%d %p1%p2%m%d", {-7, 2}, "-3 -1"},
      {"by zero is 0", "%p1%{0}%/%d %p1%{0}%m%d", {7}, "0 0"},
      {"the lowest by -1 wraps", "%p1%p2%/%d %p1%p2%m%d", {INT_MIN, -1}, "-2147483648 0"},
      {"addition wraps", "%p1%{1}%+%d", {INT_MAX}, "-2147483648"},
      {"a large constant wraps", "%{4294967297}%d", {}, "1"},
      {"bits", "%p1%p2%&%d %p1%p2%|%d %p1%p2%^%d %p1%~%d", {12, 10}, "8 14 6 -13"},
      {"comparisons", "%p1%p2%=%d%p1%p2%>%d%p1%p2%<%d", {3, 4}, "001"},
      {"logic", "%p1%p2%A%d%p1%p2%O%d%p1%!%d%p2%!%d", {0, 4}, "0110"},
      {"%l of a number is 0", "%p1%l%d", {12345}, "0"},
      {"character constants", "%'A'%d%'%'%c%'''%d", {}, "65%39"},
      {"a constant's closing mark is any character", "%'ab%d", {}, "97"},
      // Variables.
      {"a dynamic variable", "%p1%Pa%ga%ga%+%d", {21}, "42"},
      {"dynamic variables start at 0", "%ga%d%gz%d", {}, "00"},
      {"an unknown variable name is nothing", "%p1%P1%g1%d", {5}, "5"},
      // Conditionals.
      {"if without else, false", "a%?%p1%tyes%;b", {0}, "ab"},
      {"else-if chain, second", "%?%p1%{1}%=%tone%e%p1%{2}%=%ttwo%ethree%;", {2}, "two"},
      {"else-if chain, else", "%?%p1%{1}%=%tone%e%p1%{2}%=%ttwo%ethree%;", {5}, "three"},
      {"nested, inner skipped", "%?%p1%t[%?%p2%tA%eB%;]%eC%;.", {1, 0}, "[B]."},
      {"nested, outer skipped", "%?%p1%t[%?%p2%tA%eB%;]%eC%;.", {0, 1}, "C."},
      {"a skipped constant may hold %;", "%?%p1%t%';'%c%eno%;!", {0}, "no!"},
      {"an unterminated condition", "%?%p1%tyes", {0}, ""},
      {"else and end without an if", "a%e%;b%;c", {}, "abc"},
      // Termcap's style: the parameters come from the stack.
      {"termcap style", "%d;%d", {3, 4}, "3;4"},
      {"termcap style takes only two", "%d;%d;%d", {3, 4, 5}, "3;4;0"},
      {"termcap style with %i", "\x1b[%i%d;%dR", {3, 4}, "\x1b[4;5R"},
      {"termcap style counts its own pushes", "%{1}%d%d", {7, 8}, "17"},
      // Malformed text.
      {"a lone % at the end", "ab%", {}, "ab"},
      {"an unknown code", "a%zb", {}, "ab"},
      {"%p0 and %pa", "%p1%p0%pa%d", {7}, "7"},
      {"a field ending in an operator", "%p1%p2%3-%d", {9, 4}, "5"},
      {"a field ending in another field character", "%p1%5#d", {9}, "d"},
      {"an unterminated constant", "%{12", {}, ""},
      {"a constant without digits", "%{.2%d", {}, "20"},
      {"padding is left alone", "\x1b[K$<5*/>", {}, "\x1b[K$<5*/>"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatTerminfo(c.text, c.parameters), c.expected) << c.name;
  }
}

// A braced list has no type of its own, so these calls compile only while some overload accepts
// one, the empty list included.
TEST(FormatTerminfo, TakesAnInitializerList) {
  EXPECT_EQ(FormatTerminfo(kXtermCup, {24, 79}), "\x1b[25;80H");
  EXPECT_EQ(FormatTerminfo("plain", {}), "plain");
}

// d230c's sgr stores the attributes in upper-case variables for its setaf to
// repeat them.
TEST(FormatTerminfo, UpperCaseVariablesCarryFromOneCapabilityToTheNext) {
  // Each group prints its digit when its condition holds and leaves 1 or 0 on the stack, which %P
  // then stores under a capital letter. With only parameter 2 set, the third group prints 4; and
  // stores 1 in U, while R, B and D get 0.
  constexpr const char* kSgr =
      "\x1b[%?%p1%p3%|%p6%|%t7;%{1}%e%{0}%;%PR%?%p4%t5;%{1}%e%{0}%;%PB%?%p2%p6%|%t4;%{1}%e%{0}%;"
      "%PU%?%p1%p5%|%t2;%{1}%e%{0}%;%PD50m\x1b)%?%p9%t6\x0e%e4\x0f%;";
  // Reads the four variables back and repeats the attributes that are on. Colour 2 with only U set
  // gives 32 followed by ;4.
  constexpr const char* kSetaf = "\x1b[3%p1%d%?%gD%t;2%;%?%gU%t;4%;%?%gB%t;5%;%?%gR%t;7%;m";
  // One object for both calls, in this order: the second result holds the ;4 only because the
  // first call stored U in it.
  TerminfoVariables variables;
  EXPECT_EQ(FormatTerminfo(kSgr, std::vector<int>{0, 1, 0, 0, 0, 0, 0, 0, 0}, variables),
            "\x1b[4;50m\x1b)4\x0f");
  EXPECT_EQ(FormatTerminfo(kSetaf, std::vector<int>{2}, variables), "\x1b[32;4m");
  // Without them every call starts from 0.
  EXPECT_EQ(FormatTerminfo(kSetaf, {2}), "\x1b[32m");
}

// The text already in the string must stay in front of the result. The parameters come from a
// plain array here, and %i turns 0 and 9 into 1 and 10.
TEST(FormatTerminfo, AppendsToWhatIsThere) {
  std::string out = "before";
  TerminfoVariables variables;
  const int position[] = {0, 9};
  AppendTerminfo(out, kXtermCup, position, variables);
  EXPECT_EQ(out, "before\x1b[1;10H");
}

// Every prefix of real capabilities and of odd text reads without running
// past its end.
TEST(FormatTerminfo, ReadsEveryPrefixOfItsText) {
  // The odd texts are chosen so that cuts fall inside a field, a character constant, a number and
  // a variable code whose name is still to come.
  const std::string texts[] = {kXtermSgr, kAdm3aCup, "%:-#12.10x%'a'%{123}%?%p1%t%e%;%P",
                               "%%%p%P%g%'%{%:%.%5%?%t%e"};
  for (const std::string& text : texts) {
    // The bound is inclusive, so the empty text and the whole text are tried as well.
    for (std::size_t length = 0; length <= text.size(); ++length) {
      // The prefix is a copy of its own, so the characters after the cut are not there to be read
      // by accident.
      const std::string prefix = text.substr(0, length);
      // No result is compared: the call only has to come back for each prefix.
      FormatTerminfo(prefix, {1, 1, 1, 1, 1, 1, 1, 1, 1});
    }
  }
}

// linesAffected matters only for a delay marked with *, which is multiplied by it.
struct PaddingCase {
  const char* name;
  std::string text;
  PaddingRules rules;
  int linesAffected;
  std::string expected;
};

// The other helpers start from this one and change a single field, so each case shows the effect
// of one rule. With the remaining defaults the pad character is NUL.
PaddingRules At(int baud) {
  PaddingRules rules;
  rules.baudRate = baud;
  return rules;
}

// With this rule a delay is padded only if it carries the / mark.
PaddingRules WithXon(int baud) {
  PaddingRules rules = At(baud);
  rules.xonXoff = true;
  return rules;
}

// The limit is strict: 9600 against 19200 drops ordinary padding, while 9600 against 9600 keeps
// it. A delay marked / is padded in both cases.
PaddingRules WithPaddingBaudRate(int baud, int paddingBaudRate) {
  PaddingRules rules = At(baud);
  rules.paddingBaudRate = paddingBaudRate;
  return rules;
}

PaddingRules WithPadCharacter(int baud, char pad) {
  PaddingRules rules = At(baud);
  rules.padCharacter = pad;
  return rules;
}

// The strongest of the rules here: it drops even delays marked /, but the delay text itself is
// still removed from the output.
PaddingRules WithoutPadCharacter(int baud) {
  PaddingRules rules = At(baud);
  rules.noPadCharacter = true;
  return rules;
}

// Built from a count because a string made from a literal would end at its first NUL.
std::string Nuls(int count) {
  return std::string(static_cast<std::size_t>(count), '\0');
}

// A layout counts exactly what the formatting makes, %i's place and 32-bit
// wrap included; anything else than text and decimals is formatted instead.
TEST(DecimalLayout, CountsAndMakesWhatTheFormattingMakesOrDeclines) {
  // These include %i between the two numbers, where only the second is raised, a second %i that
  // adds nothing, %% that counts as one character, and a third parameter that is not passed and so
  // prints as 0.
  const char* const counted[] = {
      kXtermCup,     "\x1b[%p1%dd", "\x1b[%p1%d;%p2%dH", "%p1%d%i%p2%d", "\x1b[%i%p2%d;%p1%dH%i%%",
      "%p3%dx%p1%d", "plain"};
  // Values on both sides of a change in length, with and without the 1 that %i adds: 9 becomes 10
  // and grows, -1 becomes 0 and shrinks, and INT_MAX wraps to INT_MIN, going from 10 characters to
  // 11.
  const std::vector<int> values = {0, 1, 8, 9, 10, 98, 99, 100, -1, -10, INT_MAX, INT_MIN};
  for (const char* text : counted) {
    const std::optional<DecimalLayout> layout = DecimalLayout::Of(text);
    // Must stop the test here, since the layout is dereferenced below.
    ASSERT_TRUE(layout) << text;
    for (const int a : values) {
      for (const int b : values) {
        const std::string formatted = FormatTerminfo(text, {a, b});
        EXPECT_EQ(layout->LengthWith({a, b}), static_cast<int>(formatted.size()))
            << text << " with " << a << ", " << b;
        EXPECT_EQ(DecimalLayout::Formatted(text, {a, b}), formatted)
            << text << " with " << a << ", " << b;
      }
    }
  }
  // One reason to decline in each: %c, a condition, a field width, a delay, parameters taken from
  // the stack, hexadecimal, and a % with nothing after it.
  const char* const declined[] = {kAdm3aCup,         kXtermSetaf,   "\x1b[%i%p1%2d;%p2%dH",
                                  "\x1b[%p1%dH$<5>", "\x1b[%d;%dH", "%p1%x",
                                  "trailing %"};
  for (const char* text : declined) {
    EXPECT_FALSE(DecimalLayout::Of(text)) << text;
  }
}

TEST(Padded, SendsTheCharactersADelayTakesWhereTheRulesWantThem) {
  // The count is baud * milliseconds / 9000, rounded down: 9600 * 10 / 9000 is 10.67, so 10. The
  // delay is cut to whole milliseconds after the multiplication by lines: 1.5 for 3 lines is 4.5,
  // cut to 4, which makes 4 characters, where cutting first would leave 3. The longest delay,
  // 30000 ms at 9600, gives 32000.
  const PaddingCase cases[] = {
      // A character for every 9 bits, whole milliseconds, rounded down.
      {"10 ms at 9600", "a$<10>b", At(9600), 1, "a" + Nuls(10) + "b"},
      {"100 ms at 9600", "$<100>", At(9600), 1, Nuls(106)},
      {"5 ms at 38400", "$<5>", At(38400), 1, Nuls(21)},
      {"tenths are cut to whole milliseconds", "$<9.9>", At(9600), 1, Nuls(9)},
      {"under a millisecond is nothing", "x$<.5>", At(38400), 1, "x"},
      {"digits past the tenths are ignored", "$<1.99>", At(115200), 1, Nuls(12)},
      {"* for each line affected", "$<1.5*>", At(9600), 3, Nuls(4)},
      {"* and / in either order", "$<10/*>|$<10*/>", At(9600), 3, Nuls(32) + "|" + Nuls(32)},
      {"several delays", "\x1b[H$<2>\x1b[J$<50>", At(4800), 1,
       "\x1b[H" + Nuls(1) + "\x1b[J" + Nuls(26)},
      {"a delay past 30 s is 30 s", "$<99999999>", At(9600), 1, Nuls(32000)},
      // The rules.
      {"xon: only mandatory padding", "a$<10>b$<10/>c", WithXon(9600), 1, "ab" + Nuls(10) + "c"},
      {"below pb#: none", "a$<10>b", WithPaddingBaudRate(9600, 19200), 1, "ab"},
      {"below pb#: mandatory still", "a$<10/>b", WithPaddingBaudRate(9600, 19200), 1,
       "a" + Nuls(10) + "b"},
      {"at pb#", "a$<10>b", WithPaddingBaudRate(9600, 9600), 1, "a" + Nuls(10) + "b"},
      {"the pad character", "a$<3>b", WithPadCharacter(9600, '*'), 1, "a***b"},
      {"npc: none at all", "a$<10/>b", WithoutPadCharacter(9600), 1, "ab"},
      {"no speed: none", "a$<10>b", At(0), 1, "ab"},
      {"no lines affected: none", "a$<10*>b", At(9600), 0, "ab"},
      // What is not a delay.
      {"no digit", "a$<x>b$<>c$<*>", At(9600), 1, "a$<x>b$<>c$<*>"},
      {"no closing mark anywhere after", "a$<5", At(9600), 1, "a$<5"},
      {"a lone $<", "$<", At(9600), 1, "$<"},
      {"$$<", "\x1b$$<3>", At(9600), 1, "\x1b$" + Nuls(3)},
      {"the closing mark is any character", "a$<3x>b", At(9600), 1, "a" + Nuls(3) + ">b"},
  };
  for (const PaddingCase& c : cases) {
    EXPECT_EQ(Padded(c.text, c.rules, c.linesAffected), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace quadrell
