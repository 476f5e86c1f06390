// Typed text to double, and double to single: ParseNumber and ToSingle.
#include "console/number_parse.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "console/fatal_stop.h"
#include "console/float_text.h"
#include "console/text.h"

namespace quadrell {
namespace {

constexpr std::size_t kCharactersExamined = 255;
constexpr int kSignificantDigits = 19;
constexpr int kExponentLimit = 32767;

// 10^0 to 10^22: every one is exact in a double.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;
constexpr std::uint64_t kLargestExactInteger = std::uint64_t{1} << 53;

[[noreturn]] void Stop(const char* message, std::string_view place) {
  throw FatalStop(message, std::string(place));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLeadingBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
// Inside a decimal number these are passed over wherever they stand.
bool IsIgnored(char c) {
  return IsLeadingBlank(c) || c == '\r';
}
bool IsSign(char c) {
  return c == '+' || c == '-';
}

// A decimal number as scanned: its significand is the first 19 significant
// digits, and significand * 10^scale * 10^exponent is its value.
struct DecimalNumber {
  bool negative = false;
  bool hasDigits = false;
  bool hasPoint = false;
  bool hasExponentLetter = false;
  int digitsAfterPoint = 0;
  std::uint64_t significand = 0;
  int keptDigits = 0;
  int scale = 0;
  int exponent = 0;
  char suffix = '\0';
};

// Reads a decimal number from the start of a text, passing over blanks
// wherever they stand.
class DecimalScanner {
 public:
  explicit DecimalScanner(std::string_view text) : text_(text) {}

  DecimalNumber Scan() {
    DecimalNumber number;
    SkipIgnored();
    if (IsSign(Next())) {
      number.negative = Next() == '-';
      ++at_;
    }
    ScanDigits(number);
    if (!number.hasDigits) {
      return number;  // a lone sign or point: no number, and no suffix either
    }
    if (UpperCase(Next()) == 'E' || UpperCase(Next()) == 'D') {
      number.hasExponentLetter = true;
      ++at_;
      number.exponent = ScanExponent();
    }
    number.suffix = Next();
    return number;
  }

 private:
  void SkipIgnored() {
    while (at_ < text_.size() && IsIgnored(text_[at_])) {
      ++at_;
    }
  }
  char Next() const { return at_ < text_.size() ? text_[at_] : '\0'; }

  // The digits and the point; at most 19 significant digits are kept.
  void ScanDigits(DecimalNumber& number) {
    for (;; ++at_) {
      SkipIgnored();
      const char c = Next();
      if (IsDigit(c)) {
        number.hasDigits = true;
        number.digitsAfterPoint += number.hasPoint ? 1 : 0;
        if (number.keptDigits == 0 && c == '0') {
          number.scale -= number.hasPoint ? 1 : 0;
        } else if (number.keptDigits < kSignificantDigits) {
          number.significand = number.significand * 10 + static_cast<unsigned>(c - '0');
          ++number.keptDigits;
          number.scale -= number.hasPoint ? 1 : 0;
        } else {
          // Dropped, but a digit before the point still moves the point.
          number.scale += number.hasPoint ? 0 : 1;
        }
      } else if (c == '.' && !number.hasPoint) {
        number.hasPoint = true;
      } else {
        return;
      }
    }
  }

  // The signed exponent after its letter, held at the limit when longer.
  int ScanExponent() {
    SkipIgnored();
    bool negative = false;
    if (IsSign(Next())) {
      negative = Next() == '-';
      ++at_;
    }
    int value = 0;
    for (;; ++at_) {
      SkipIgnored();
      if (!IsDigit(Next())) {
        break;
      }
      value = std::min(value * 10 + (Next() - '0'), kExponentLimit);
    }
    return negative ? -value : value;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// The double nearest to significand * 10^power (significand not 0).
//
// Small cases take the exact fast path: when both the significand and the
// power of ten are exact doubles, one IEEE multiplication or division rounds
// the exact product or quotient correctly. Everything else goes to
// std::from_chars (or strtod, where the library lacks it) with the digits and
// the power written out, which both convert correctly rounded (exact arithmetic in its slow path).
// The power is bounded first, so the text stays short and the answer is known for powers far
// outside the double range.
double NearestDouble(std::uint64_t significand, int power, std::string_view place) {
  if (significand <= kLargestExactInteger && power >= -kLargestExactPower &&
      power <= kLargestExactPower) {
    const auto exact = static_cast<double>(significand);
    return power < 0 ? exact / kExactPowersOfTen[-power] : exact * kExactPowersOfTen[power];
  }
  // significand is below 10^19: beyond these bounds the value is above the
  // largest double or below half the smallest subnormal.
  if (power > 308) {
    Stop(kOverflow, place);
  }
  if (power < -344) {
    return 0.0;
  }
  // At most 19 digits, "e" and a power of at most 4 digits and its sign.
  char text[48];
  char* const letter = std::to_chars(text, text + 24, significand).ptr;
  *letter = 'e';
  const char* const end = std::to_chars(letter + 1, text + sizeof text, power).ptr;
  double value = 0.0;
  if (ParseScientific(text, end, value) == std::errc::result_out_of_range) {
    // Out of range upwards only when the power is positive: the significand
    // is at least 1.
    if (power > 0) {
      Stop(kOverflow, place);
    }
    return 0.0;
  }
  return value;
}

void CheckDecimalSuffix(const DecimalNumber& number, double value, std::string_view place) {
  const bool plainInteger = !number.hasPoint && !number.hasExponentLetter;
  bool fits = true;
  switch (number.suffix) {
    case '%':
      fits = plainInteger && value >= -32768.0 && value <= 32767.0;
      break;
    case '&':
      fits = plainInteger && value >= -2147483648.0 && value <= 2147483647.0;
      break;
    case '@': {
      // value * 10^4 is the integer significand * 10^(scale + 4); with at
      // most four digits after the point the power is never negative.
      fits = !number.hasExponentLetter && number.digitsAfterPoint <= 4;
      if (fits) {
        std::uint64_t scaled = number.significand;
        for (int power = number.scale + 4; power > 0 && fits; --power) {
          fits = !__builtin_mul_overflow(scaled, std::uint64_t{10}, &scaled);
        }
        const std::uint64_t limit = (std::uint64_t{1} << 63) - (number.negative ? 0 : 1);
        fits = fits && scaled <= limit;
      }
      break;
    }
    default:
      break;  // "!", "#" and any other character: nothing to check
  }
  if (!fits) {
    Stop(kTypeMismatch, place);
  }
}

double ParseDecimal(std::string_view text, std::string_view place) {
  const DecimalNumber number = DecimalScanner(text).Scan();
  if (!number.hasDigits) {
    return 0.0;
  }
  double value = 0.0;  // never -0: a zero significand is 0 whatever its sign
  if (number.significand != 0) {
    const double magnitude =
        NearestDouble(number.significand, number.scale + number.exponent, place);
    if (magnitude != 0.0) {
      value = number.negative ? -magnitude : magnitude;
    }
  }
  CheckDecimalSuffix(number, value, place);
  return value;
}

int DigitValue(char c) {
  if (IsDigit(c)) {
    return c - '0';
  }
  const char upper = UpperCase(c);
  return upper >= 'A' && upper <= 'F' ? upper - 'A' + 10 : 99;
}

// `text` starts after the prefix ("&H", "&O" or a bare "&"). Nothing is
// ignored here: a blank ends the number.
//
// Digits beyond 32 bits wrap: the pattern is the digits' value modulo 2^32,
// as a register of that width would hold it, while the type suffixes are
// checked against the full value. The at sign after a radix number is a
// type mismatch: that suffix belongs to decimal numbers only.
double ParseRadix(std::string_view text, int radix, std::string_view place) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && IsSign(text[at])) {
    negative = text[at] == '-';
    ++at;
  }
  std::uint32_t pattern = 0;
  bool beyond32Bits = false;
  for (; at < text.size(); ++at) {
    const int digit = DigitValue(text[at]);
    if (digit >= radix) {
      break;
    }
    const std::uint64_t wide =
        std::uint64_t{pattern} * static_cast<unsigned>(radix) + static_cast<unsigned>(digit);
    beyond32Bits = beyond32Bits || wide > UINT32_MAX;
    pattern = static_cast<std::uint32_t>(wide);
  }
  const std::uint32_t digitsValue = pattern;
  const char suffix = at < text.size() ? text[at] : '\0';
  bool fits = true;
  switch (suffix) {
    case '%':
      fits = !beyond32Bits && digitsValue <= (negative ? 32768u : 65535u);
      break;
    case '&':
      fits = !beyond32Bits && digitsValue <= (negative ? 2147483648u : 2147483647u);
      break;
    case '@':
      fits = false;
      break;
    default:
      break;
  }
  if (!fits) {
    Stop(kTypeMismatch, place);
  }
  if (negative) {
    pattern = 0u - pattern;
  }
  if (pattern <= 0xFFFF && suffix != '&') {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(pattern));
  }
  return static_cast<std::int32_t>(pattern);
}

}  // namespace

double ParseNumber(std::string_view text, std::string_view place) {
  std::size_t start = 0;
  while (start < text.size() && IsLeadingBlank(text[start])) {
    ++start;
  }
  text.remove_prefix(start);
  if (text.empty() || text.front() != '&') {
    return ParseDecimal(text.substr(0, kCharactersExamined), place);
  }
  text.remove_prefix(1);
  int radix = 8;
  if (!text.empty() && (UpperCase(text.front()) == 'H' || UpperCase(text.front()) == 'O')) {
    radix = UpperCase(text.front()) == 'H' ? 16 : 8;
    text.remove_prefix(1);
  }
  return ParseRadix(text.substr(0, kCharactersExamined), radix, place);
}

// Rounding to nearest, ties to even, is the hardware conversion. A NaN
// cannot come from a typed number; should one arrive, it is refused like a
// value beyond the range rather than stored.
namespace {

template <typename Wide>
float NarrowToSingle(Wide value, std::string_view place) {
  constexpr Wide kFirstOverflowing = 0x1.ffffffp127;  // 2^128 - 2^103
  const Wide magnitude = value < 0 ? -value : value;
  if (!(magnitude < kFirstOverflowing)) {
    Stop(kOverflow, place);
  }
  if (magnitude > FLT_MAX) {
    // Between the largest single and the overflow bound: the rounding gives
    // the largest single; said outright, as the conversion of a value above
    // FLT_MAX is not defined by the language.
    return value > 0 ? FLT_MAX : -FLT_MAX;
  }
  return static_cast<float>(value);
}

}  // namespace

float ToSingle(double value, std::string_view place) {
  return NarrowToSingle(value, place);
}

float ToSingle(long double value, std::string_view place) {
  return NarrowToSingle(value, place);
}

}  // namespace quadrell
