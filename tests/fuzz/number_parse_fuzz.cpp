// Any bytes as typed text: ParseNumber and ToSingle either give a finite
// value or end with the fatal stop, and only with "Overflow" or "Type
// mismatch". Plain decimal and radix texts are checked against slow
// independent conversions, and the results must not depend on what the
// rules say is ignored (leading blanks, letter case, characters past the
// 255 examined).
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/fatal_stop.h"
#include "console/number_parse.h"

namespace quadrell {
namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "FAILED: %s\ntext (%zu bytes): ", what, text.size());
  for (const char c : text) {
    std::fprintf(stderr, "\\x%02x", static_cast<unsigned char>(c));
  }
  std::fprintf(stderr, "\n");
  std::abort();
}

// What a parse came to: the bits of the value, or the message of the stop.
using Outcome = std::variant<std::uint64_t, std::string>;

Outcome Parse(std::string_view text) {
  try {
    const double value = ParseNumber(text, "fuzz");
    if (!std::isfinite(value)) {
      Fail("ParseNumber returned an infinity or a NaN", text);
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  } catch (const FatalStop& stop) {
    if (stop.message() != kOverflow && stop.message() != kTypeMismatch) {
      Fail("ParseNumber stopped with an unexpected message", text);
    }
    return stop.message();
  }
}

double ValueOf(const Outcome& outcome) {
  double value = 0;
  std::memcpy(&value, &std::get<std::uint64_t>(outcome), sizeof value);
  return value;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t LeadingBlanks(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) {
    ++at;
  }
  return at;
}

// The value of a text of the form [sign] digits [. digits] [E [sign] 1-4
// digits] with nothing else, computed with strtod after dropping the digits
// past the 19th significant one; nullopt for any other text. An infinity
// stands for a value beyond the double range.
std::optional<double> PlainDecimalValue(std::string_view text) {
  std::size_t at = LeadingBlanks(text);
  if (text.size() - at > 255) {
    return std::nullopt;  // only the first 255 count
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  std::string digits;
  int digitsBeforePoint = -1;
  for (; at < text.size(); ++at) {
    if (IsDigit(text[at])) {
      digits += text[at];
    } else if (text[at] == '.' && digitsBeforePoint < 0) {
      digitsBeforePoint = static_cast<int>(digits.size());
    } else {
      break;
    }
  }
  if (digits.empty()) {
    return std::nullopt;
  }
  if (digitsBeforePoint < 0) {
    digitsBeforePoint = static_cast<int>(digits.size());
  }
  int exponent = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      negativeExponent = text[at] == '-';
      ++at;
    }
    const std::size_t first = at;
    while (at < text.size() && IsDigit(text[at]) && at - first < 4) {
      exponent = exponent * 10 + (text[at] - '0');
      ++at;
    }
    if (at == first) {
      return std::nullopt;
    }
    exponent = negativeExponent ? -exponent : exponent;
  }
  if (at != text.size()) {
    return std::nullopt;
  }
  const std::size_t firstSignificant = digits.find_first_not_of('0');
  if (firstSignificant == std::string::npos) {
    return 0.0;
  }
  const std::string kept = digits.substr(firstSignificant, 19);
  const int power = digitsBeforePoint - static_cast<int>(firstSignificant) -
                    static_cast<int>(kept.size()) + exponent;
  const std::string canonical = kept + "e" + std::to_string(power);
  errno = 0;
  const double magnitude = std::strtod(canonical.c_str(), nullptr);
  return negative ? -magnitude : magnitude;
}

// The value of "&H" hex digits or "&O" / "&" octal digits, with an optional
// sign after the prefix and nothing else, when the digits fit 32 bits.
std::optional<double> PlainRadixValue(std::string_view text) {
  std::size_t at = LeadingBlanks(text);
  if (at >= text.size() || text[at] != '&') {
    return std::nullopt;
  }
  ++at;
  int radix = 8;
  if (at < text.size() && (text[at] == 'H' || text[at] == 'h')) {
    radix = 16;
    ++at;
  } else if (at < text.size() && (text[at] == 'O' || text[at] == 'o')) {
    ++at;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  const std::string digits(text.substr(at));
  const char* const allowed = radix == 16 ? "0123456789abcdefABCDEF" : "01234567";
  if (digits.empty() || digits.size() > 11 ||
      digits.find_first_not_of(allowed) != std::string::npos) {
    return std::nullopt;
  }
  const unsigned long long value = std::strtoull(digits.c_str(), nullptr, radix);
  if (value > 0xFFFFFFFFull) {
    return std::nullopt;
  }
  auto pattern = static_cast<std::uint32_t>(value);
  if (negative) {
    pattern = ~pattern + 1u;
  }
  if (pattern <= 0xFFFFu) {
    return static_cast<double>(static_cast<std::int16_t>(pattern));
  }
  return static_cast<double>(static_cast<std::int32_t>(pattern));
}

void CheckAgainstReference(std::string_view text, const Outcome& outcome) {
  std::optional<double> expected = PlainDecimalValue(text);
  if (!expected) {
    expected = PlainRadixValue(text);
  }
  if (!expected) {
    return;
  }
  if (std::isinf(*expected)) {
    if (outcome != Outcome(std::string(kOverflow))) {
      Fail("a value beyond the double range did not stop with Overflow", text);
    }
    return;
  }
  if (!std::holds_alternative<std::uint64_t>(outcome)) {
    Fail("a plain number stopped the program", text);
  }
  // The rules allow a conversion one unit in the last place away.
  const double value = ValueOf(outcome);
  if (value != *expected && value != std::nextafter(*expected, HUGE_VAL) &&
      value != std::nextafter(*expected, -HUGE_VAL)) {
    Fail("the value differs from the reference conversion", text);
  }
}

// Rounding to the nearest single, ties to even, with 2^128 standing for the
// step above the largest single: a checked property rather than a second
// copy of the conversion.
bool IsNearestSingle(double value, float single) {
  const long double wanted = value;
  const long double here = single;
  const long double up = single == FLT_MAX ? 0x1p128L : std::nextafterf(single, HUGE_VALF);
  const long double down = single == -FLT_MAX ? -0x1p128L : std::nextafterf(single, -HUGE_VALF);
  const long double distance = std::fabs(here - wanted);
  const long double upDistance = std::fabs(up - wanted);
  const long double downDistance = std::fabs(down - wanted);
  if (distance > upDistance || distance > downDistance) {
    return false;
  }
  std::uint32_t bits = 0;
  std::memcpy(&bits, &single, sizeof bits);
  const bool tie = distance == upDistance || distance == downDistance;
  return !tie || (bits & 1u) == 0 || single == 0;
}

void CheckToSingle(std::string_view text, double value) {
  std::optional<float> single;
  try {
    single = ToSingle(value, "fuzz");
  } catch (const FatalStop& stop) {
    if (stop.message() != kOverflow) {
      Fail("ToSingle stopped with a message other than Overflow", text);
    }
  }
  const bool overflows = std::fabs(value) >= 0x1.ffffffp127;
  if (overflows != !single.has_value()) {
    Fail(overflows ? "ToSingle kept a value beyond the single range"
                   : "ToSingle stopped on a value within the single range",
         text);
  }
  if (!single) {
    return;
  }
  if (!std::isfinite(*single) || !IsNearestSingle(value, *single)) {
    Fail("ToSingle did not give the nearest single", text);
  }
  // The product overload must agree wherever the value is the same.
  if (ToSingle(static_cast<long double>(value), "fuzz") != *single) {
    Fail("ToSingle of the same value as a long double differs", text);
  }
}

std::string UpperCaseAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

// Where examination stops: 255 characters after the leading blanks, or
// after the radix prefix.
std::size_t ExaminedEnd(std::string_view text) {
  std::size_t start = LeadingBlanks(text);
  const auto isRadixLetter = [](char c) { return c == 'H' || c == 'h' || c == 'O' || c == 'o'; };
  if (start < text.size() && text[start] == '&') {
    ++start;
    if (start < text.size() && isRadixLetter(text[start])) {
      ++start;
    }
  }
  return start + 255;
}

}  // namespace
}  // namespace quadrell

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quadrell;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Outcome outcome = Parse(text);

  if (Parse(" \t\n" + std::string(text)) != outcome) {
    Fail("leading blanks changed the result", text);
  }
  if (Parse(UpperCaseAscii(text)) != outcome) {
    Fail("letter case changed the result", text);
  }
  const std::size_t examinedEnd = ExaminedEnd(text);
  if (examinedEnd < text.size() && Parse(text.substr(0, examinedEnd)) != outcome) {
    Fail("characters past the 255 examined changed the result", text);
  }
  CheckAgainstReference(text, outcome);
  if (std::holds_alternative<std::uint64_t>(outcome)) {
    const double value = ValueOf(outcome);
    if (value == 0 && std::signbit(value)) {
      Fail("ParseNumber returned a negative zero", text);
    }
    CheckToSingle(text, value);
  }
  return 0;
}
