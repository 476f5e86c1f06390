#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "console/fatal_stop.h"
#include "console/number_parse.h"

namespace quadrell {
namespace {

// Equal bit for bit, so that -0 never passes for 0.
::testing::AssertionResult SameBits(double expected, double actual) {
  if (std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "expected " << std::hexfloat << expected << ", got " << actual << std::defaultfloat;
}

// The message of the fatal stop raised by `action`, or "" when none is.
template <typename Action>
std::string StopMessage(Action action) {
  try {
    action();
  } catch (const FatalStop& stop) {
    return stop.message();
  }
  return "";
}

double Parse(const std::string& text) {
  return ParseNumber(text, "test");
}

const std::string kLong255 = "1" + std::string(254, '0');

TEST(ParseNumberTest, TextsAndTheirValues) {
  struct Case {
    std::string text;
    double value;
  };
  const Case cases[] = {
      // No number: 0.
      {"", 0},
      {"   ", 0},
      {"abc", 0},
      {"X12", 0},
      {"E5", 0},
      {"-", 0},
      {".", 0},
      {"+%", 0},  // a lone sign has no suffix to check
      // Blanks, tabs, line feeds and carriage returns inside a decimal number.
      {" 12", 12},
      {"\t\n12", 12},
      {"- 12", -12},
      {"1 2 3", 123},
      {"1 2 . 5", 12.5},
      {"1\r2\t3\n4", 1234},
      {"2.5E 2", 250},
      {"1 E - 2", 0.01},
      {"12 %", 12},
      // Where the number ends.
      {".5", 0.5},
      {"5.", 5},
      {"1.2.3", 1.2},
      {"1,000", 1},
      {"12abc", 12},
      {"12X", 12},
      {"1+2", 1},
      {"1E5E3", 1e5},
      // Exponent letters, with and without digits.
      {"1e3", 1000},
      {"1D3", 1000},
      {"1d-3", 0.001},
      {"1E", 1},
      {"1E+", 1},
      {"4E", 4},
      {"1E-99999", 0},
      {"0E99999", 0},
      // Every way of typing one is exactly 1; 1.0000001 is not.
      {"1", 1},
      {"1.0", 1},
      {"+1", 1},
      {"1e0", 1},
      {" 1 ", 1},
      {"&H1", 1},
      {"0001.000", 1},
      {"1.0000001", 1.0000001},
      // No negative zero, and silent underflow.
      {"-0", 0},
      {"-0.000E-5", 0},
      {"-1e-400", 0},
      {"1e-400", 0},
      {"1e-320", 1e-320},
      {"1e308", 1e308},
      {"1.7976931348623158e308", DBL_MAX},
      // The first 19 significant digits count; later ones are dropped, not
      // rounded: 9007199254740993 is halfway between two doubles, and a
      // dropped 1 does not lift it to the upper one.
      {"9007199254740993.0001", 9007199254740992.0},
      {"9007199254740993.001", 9007199254740994.0},
      {"0.000000000000000000009007199254740993001", 9007199254740993001e-39},
      {"12345678901234567890123", 1234567890123456789e4},
      // Type suffixes that fit.
      {"1.5!", 1.5},
      {"1.5#", 1.5},
      {"12%", 12},
      {"-32768%", -32768},
      {"32767%", 32767},
      {"40000&", 40000},
      {"-2147483648&", -2147483648.0},
      {"1.5@", 1.5},
      {"1.2345@", 1.2345},
      {"922337203685477.5807@", 922337203685477.5807},
      {"-922337203685477.5808@", -922337203685477.5808},
      // Radix forms.
      {"&H1F", 31},
      {"&h1f", 31},
      {"&O17", 15},
      {"&17", 15},
      {"&18", 1},
      {"&", 0},
      {"&H", 0},
      {"&H 1F", 0},
      {"&H1 F", 1},
      {"&HFFFF", -1},
      {"&HFFFF&", 65535},
      {"&H8000", -32768},
      {"&H10000", 65536},
      {"&HFFFFFFFF", -1},
      {"&H-1", -1},
      {"&H-FFFF", -65535},
      {"&H-8000%", -32768},
      {"&HFFFF%", -1},
      {"&H-80000000&", -2147483648.0},
      {"&H100000001", 1},  // beyond 32 bits the digits wrap
      {"  &o777", 511},
      // Only 255 characters are examined, counted after leading blanks or
      // after the radix prefix; the suffix beyond them is never seen.
      {kLong255 + "0", 1e254},
      {"     " + kLong255 + "%", 1e254},
      {"&H" + std::string(251, '0') + "FFFF&", -1},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameBits(c.value, Parse(c.text))) << "text: \"" << c.text << '"';
  }
}

TEST(ParseNumberTest, FatalStops) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"1e309", kOverflow},
      {"-1e309", kOverflow},
      {"1E99999", kOverflow},
      {"1.7976931348623159e308", kOverflow},
      {"1.5%", kTypeMismatch},
      {"12.%", kTypeMismatch},
      {"4E%", kTypeMismatch},
      {"32768%", kTypeMismatch},
      {"-32769%", kTypeMismatch},
      {"40000%", kTypeMismatch},
      {"2147483648&", kTypeMismatch},
      {"1.5&", kTypeMismatch},
      {"1e3&", kTypeMismatch},
      {"1.23456@", kTypeMismatch},
      {"1.50000@", kTypeMismatch},
      {"1e2@", kTypeMismatch},
      {"922337203685477.5808@", kTypeMismatch},
      {"&H10000%", kTypeMismatch},
      {"&H-8001%", kTypeMismatch},
      {"&H80000000&", kTypeMismatch},
      {"&H-80000001&", kTypeMismatch},
      {"&H100000000&", kTypeMismatch},
      {"&H1@", kTypeMismatch},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StopMessage([&] { Parse(c.text); }), c.message) << "text: \"" << c.text << '"';
  }
}

TEST(ParseNumberTest, TheStopNamesTheCallersPlace) {
  try {
    ParseNumber("1e309", "RMS value");
    FAIL() << "no stop";
  } catch (const FatalStop& stop) {
    EXPECT_EQ(stop.place(), "RMS value");
    EXPECT_STREQ(stop.what(), "Overflow in RMS value");
  }
}

// The C library's conversion is correctly rounded; ours must agree with it
// on every significand of up to 19 digits at every scale, both on the exact
// fast path and off it.
TEST(ParseNumberTest, AgreesWithACorrectlyRoundedConversion) {
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<int> digitCount(1, 19);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> exponent(-345, 310);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (int n = digitCount(random); n > 0; --n) {
      text += static_cast<char>('0' + digit(random));
    }
    text += 'e' + std::to_string(i % 4 == 0 ? exponent(random) % 23 : exponent(random));
    const double expected = std::strtod(text.c_str(), nullptr);
    if (std::isinf(expected)) {
      EXPECT_EQ(StopMessage([&] { Parse(text); }), kOverflow) << text;
    } else {
      EXPECT_TRUE(SameBits(expected, Parse(text))) << text;
    }
  }
}

TEST(ToSingleTest, NearestSingleTiesToEven) {
  struct Case {
    double value;
    float single;
  };
  const Case cases[] = {
      {1.0, 1.0f},
      {0.1, 0.1f},
      {-3.5, -3.5f},
      {1.0 + 0x1p-24, 1.0f},                       // tie, even is below
      {1.0 + 3 * 0x1p-24, 1.0f + 0x1p-22f},        // tie, even is above
      {1.0 + 0x1p-24 + 0x1p-40, 1.0f + 0x1p-23f},  // just above the tie
      {0x1p-150, 0.0f},                            // tie with 0 below the subnormals
      {3 * 0x1p-150, 0x1p-148f},
      {1e-46, 0.0f},
      {Parse("3.4028235E+38"), FLT_MAX},
      {0x1.ffffffp127 - 0x1p75, FLT_MAX},  // just below the overflow bound
      {-0x1.ffffffp127 + 0x1p75, -FLT_MAX},
  };
  for (const Case& c : cases) {
    const float single = ToSingle(c.value, "test");
    EXPECT_EQ(std::bit_cast<std::uint32_t>(c.single), std::bit_cast<std::uint32_t>(single))
        << std::hexfloat << c.value << " gave " << single;
  }
  // A subnormal from a typed value keeps its digits.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(ToSingle(Parse("1e-40"), "test")), 0x000116C2u);
}

TEST(ToSingleTest, OverflowsFromTheBoundUp) {
  for (const double value : {0x1.ffffffp127, -0x1.ffffffp127, Parse("3.4028236E+38"), 1e39, -1e39,
                             DBL_MAX, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    EXPECT_EQ(StopMessage([&] { ToSingle(value, "test"); }), kOverflow) << value;
  }
}

TEST(ToSingleTest, AWideProductIsRoundedOnceFromAllItsBits) {
  // Just above the midpoint of 1 and the next single, by less than a double
  // can hold: a detour through double would make it a tie and round down.
  const long double justAboveHalf = 1.0L + 0x1p-24L + 0x1p-60L;
  EXPECT_EQ(ToSingle(justAboveHalf, "test"), 1.0F + 0x1p-23F);
  EXPECT_EQ(StopMessage([] { ToSingle(static_cast<long double>(0x1.ffffffp127), "test"); }),
            kOverflow);
}

}  // namespace
}  // namespace quadrell
