// The slow reference for NumberImage: the exact decimal expansion of a
// single, worked out in big-integer arithmetic, rounded to 16 digits half
// up, then to 7 by the first dropped digit, and laid out by the display
// rules. Shared by the whole-range check and its WebAssembly run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quadrell::reference {

// Unsigned big integer, 32-bit limbs, least significant first. 5^149 times a
// 24-bit significand needs 371 bits; 2^104 times one needs 128.
class BigInteger {
 public:
  static constexpr int kLimbs = 13;

  explicit BigInteger(std::uint32_t value) {
    limb_[0] = value;
    used_ = value != 0 ? 1 : 0;
  }

  void Multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < used_; ++i) {
      const std::uint64_t product = std::uint64_t{limb_[i]} * factor + carry;
      limb_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) {
      limb_[used_++] = static_cast<std::uint32_t>(carry);
    }
  }

  // Divides by `divisor` and returns the remainder.
  std::uint32_t DivideWithRemainder(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (int i = used_ - 1; i >= 0; --i) {
      const std::uint64_t part = (remainder << 32) | limb_[i];
      limb_[i] = static_cast<std::uint32_t>(part / divisor);
      remainder = part % divisor;
    }
    while (used_ > 0 && limb_[used_ - 1] == 0) {
      --used_;
    }
    return static_cast<std::uint32_t>(remainder);
  }

  bool IsZero() const { return used_ == 0; }

  // All decimal digits, most significant first.
  std::string Decimal() const {
    BigInteger rest = *this;
    std::string reversed;
    while (!rest.IsZero()) {
      std::uint32_t group = rest.DivideWithRemainder(1000000000u);
      for (int k = 0; k < 9; ++k) {
        reversed += static_cast<char>('0' + group % 10);
        group /= 10;
      }
    }
    while (reversed.size() > 1 && reversed.back() == '0') {
      reversed.pop_back();
    }
    return std::string(reversed.rbegin(), reversed.rend());
  }

 private:
  std::uint32_t limb_[kLimbs] = {};
  int used_ = 0;
};

// Adds one to the digit string, carrying leftward; true when the carry runs
// out of the first digit (the string is then all zeros).
inline bool Increment(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

// The image of a positive single, without its sign position.
inline std::string ReferenceForm(std::uint32_t bits) {
  const std::uint32_t exponentField = bits >> 23;
  const std::uint32_t fraction = bits & 0x7FFFFFu;
  if (exponentField == 0 && fraction == 0) {
    return "0";
  }
  const std::uint32_t significand = exponentField == 0 ? fraction : fraction | 0x800000u;
  const int binaryExponent = (exponentField == 0 ? 1 : static_cast<int>(exponentField)) - 150;

  // value = integer * 10^-fractionDigits, exactly.
  BigInteger integer(significand);
  int fractionDigits = 0;
  if (binaryExponent >= 0) {
    for (int k = binaryExponent; k > 0; k -= 16) {
      integer.Multiply(std::uint32_t{1} << std::min(k, 16));
    }
  } else {
    // m * 2^-j = m * 5^j / 10^j; 5^13 is the largest power of 5 in a limb.
    for (int k = -binaryExponent; k > 0; k -= 13) {
      std::uint32_t power = 1;
      for (int i = std::min(k, 13); i > 0; --i) {
        power *= 5;
      }
      integer.Multiply(power);
    }
    fractionDigits = -binaryExponent;
  }
  std::string digits = integer.Decimal();
  // Decimal exponent of the first digit.
  int decade = static_cast<int>(digits.size()) - 1 - fractionDigits;

  // 16 digits, a half rounding upward: only the 17th digit decides.
  if (digits.size() > 16) {
    const bool up = digits[16] >= '5';
    digits.resize(16);
    if (up && Increment(digits)) {
      digits = "1" + std::string(15, '0');
      ++decade;
    }
  }
  digits.resize(16, '0');
  // 7 digits by the first dropped digit.
  const bool up = digits[7] >= '5';
  digits.resize(7);
  if (up && Increment(digits)) {
    digits = "1000000";
    ++decade;
  }
  digits.erase(digits.find_last_not_of('0') + 1);

  const int n = static_cast<int>(digits.size());
  const int e = decade - n + 1;
  if (e >= -7 && decade + 1 <= 7) {
    if (decade < 0) {
      return "." + std::string(static_cast<std::size_t>(-decade - 1), '0') + digits;
    }
    if (decade + 1 < n) {
      return digits.insert(static_cast<std::size_t>(decade + 1), ".");
    }
    return digits + std::string(static_cast<std::size_t>(decade + 1 - n), '0');
  }
  std::string form = digits.substr(0, 1);
  if (n > 1) {
    form += "." + digits.substr(1);
  }
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", decade < 0 ? '-' : '+', std::abs(decade));
  return form + exponent;
}

}  // namespace quadrell::reference
