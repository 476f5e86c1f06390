// Compares NumberImage with a slow reference for every finite single: the
// exact decimal expansion of the value, worked out in big-integer
// arithmetic, rounded to 16 digits half up, then to 7 by the first dropped
// digit, and laid out by the display rules.
//
//   number_image_exhaustive          every finite single (minutes)
//   number_image_exhaustive STRIDE   every STRIDE-th magnitude, for a quick run
//
// Each magnitude is checked with both signs. Exits 1 on any difference.
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/number_image.h"

namespace {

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
bool Increment(std::string& digits) {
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
std::string ReferenceForm(std::uint32_t bits) {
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

constexpr std::uint64_t kFiniteMagnitudes = 0x7F800000u;  // 0 to the largest single
constexpr std::uint64_t kChunk = std::uint64_t{1} << 20;
constexpr int kDifferencesShown = 20;

struct Tally {
  std::atomic<std::uint64_t> nextChunk{0};
  std::atomic<std::uint64_t> chunksDone{0};
  std::atomic<std::uint64_t> checked{0};
  std::atomic<std::uint64_t> differences{0};
  std::mutex output;
};

void Report(Tally& tally, std::uint32_t bits, const std::string& expected, const std::string& got) {
  if (tally.differences.fetch_add(1) < kDifferencesShown) {
    const std::lock_guard lock(tally.output);
    std::printf("difference at %08X (%.9g): expected \"%s\", NumberImage gave \"%s\"\n", bits,
                static_cast<double>(std::bit_cast<float>(bits)), expected.c_str(), got.c_str());
  }
}

void CheckChunks(Tally& tally, std::uint64_t stride, std::uint64_t totalChunks) {
  for (;;) {
    const std::uint64_t chunk = tally.nextChunk.fetch_add(1);
    if (chunk >= totalChunks) {
      return;
    }
    std::uint64_t checked = 0;
    const std::uint64_t end = std::min((chunk + 1) * kChunk, kFiniteMagnitudes);
    for (std::uint64_t index = chunk * kChunk; index < end; ++index) {
      if (index % stride != 0) {
        continue;
      }
      const auto bits = static_cast<std::uint32_t>(index);
      const std::string form = ReferenceForm(bits);
      const std::string positive = " " + form;
      const std::string negative = (bits == 0 ? " " : "-") + form;
      const std::string gotPositive = quadrell::NumberImage(std::bit_cast<float>(bits));
      const std::string gotNegative =
          quadrell::NumberImage(std::bit_cast<float>(bits | 0x80000000u));
      if (gotPositive != positive) {
        Report(tally, bits, positive, gotPositive);
      }
      if (gotNegative != negative) {
        Report(tally, bits | 0x80000000u, negative, gotNegative);
      }
      checked += 2;
    }
    tally.checked += checked;
    const std::uint64_t done = tally.chunksDone.fetch_add(1) + 1;
    if (done % (totalChunks / 16 + 1) == 0) {
      const std::lock_guard lock(tally.output);
      std::printf("  %3llu%% of the magnitudes done\n",
                  static_cast<unsigned long long>(done * 100 / totalChunks));
      std::fflush(stdout);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t stride = 1;
  if (argc > 1) {
    stride = std::strtoull(argv[1], nullptr, 10);
    if (stride == 0) {
      std::fprintf(stderr, "usage: %s [STRIDE]\n", argv[0]);
      return 2;
    }
  }
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  const std::uint64_t totalChunks = (kFiniteMagnitudes + kChunk - 1) / kChunk;
  std::printf("NumberImage against the exact reference: %s, %u threads\n",
              stride == 1 ? "every finite single" : "a sample", threads);
  std::fflush(stdout);

  const auto start = std::chrono::steady_clock::now();
  Tally tally;
  {
    std::vector<std::jthread> workers;
    for (unsigned i = 0; i < threads; ++i) {
      workers.emplace_back([&] { CheckChunks(tally, stride, totalChunks); });
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%llu singles checked in %.1f s, %llu differences\n",
              static_cast<unsigned long long>(tally.checked.load()), seconds,
              static_cast<unsigned long long>(tally.differences.load()));
  return tally.differences.load() == 0 ? 0 : 1;
}
