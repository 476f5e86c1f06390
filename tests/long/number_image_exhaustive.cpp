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
#include "tests/long/number_image_reference.h"

namespace {

using quadrell::reference::ReferenceForm;

// This is the bit pattern of infinity, so it serves as an exclusive bound: the patterns below it
// are zero, the subnormals and the normal singles, with the sign bit clear.
constexpr std::uint64_t kFiniteMagnitudes = 0x7F800000u;  // 0 to the largest single
constexpr std::uint64_t kChunk = std::uint64_t{1} << 20;
constexpr int kDifferencesShown = 20;

// Shared by the workers. The counters are atomic; the mutex only keeps printed lines from
// different threads apart.
struct Tally {
  std::atomic<std::uint64_t> nextChunk{0};
  std::atomic<std::uint64_t> chunksDone{0};
  std::atomic<std::uint64_t> checked{0};
  std::atomic<std::uint64_t> differences{0};
  std::mutex output;
};

void Report(Tally& tally, std::uint32_t bits, const std::string& expected, const std::string& got) {
  // fetch_add returns the count before this difference, so the first 20 are printed while later
  // ones are still counted for the exit status.
  if (tally.differences.fetch_add(1) < kDifferencesShown) {
    const std::lock_guard lock(tally.output);
    std::printf("difference at %08X (%.9g): expected \"%s\", NumberImage gave \"%s\"\n", bits,
                static_cast<double>(std::bit_cast<float>(bits)), expected.c_str(), got.c_str());
  }
}

void CheckChunks(Tally& tally, std::uint64_t stride, std::uint64_t totalChunks) {
  for (;;) {
    // Each chunk number goes to exactly one thread, so no range is checked twice and a fast thread
    // simply takes more chunks. Every worker stops at its first number past the end.
    const std::uint64_t chunk = tally.nextChunk.fetch_add(1);
    if (chunk >= totalChunks) {
      return;
    }
    std::uint64_t checked = 0;
    const std::uint64_t end = std::min((chunk + 1) * kChunk, kFiniteMagnitudes);
    for (std::uint64_t index = chunk * kChunk; index < end; ++index) {
      // The test is on the overall index, not the place in the chunk, so the sample doesn't depend
      // on how the work is split. With stride 3, chunk 1 starts at 1048576 and first checks
      // 1048578.
      if (index % stride != 0) {
        continue;
      }
      const auto bits = static_cast<std::uint32_t>(index);
      const std::string form = ReferenceForm(bits);
      const std::string positive = " " + form;
      // Negative zero is expected with a blank in the sign's place, like positive zero.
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
    // Added once per chunk, so that threads don't contend for the counter at every value.
    tally.checked += checked;
    const std::uint64_t done = tally.chunksDone.fetch_add(1) + 1;
    // With 2040 chunks this is every 128th; done is unique to one thread, so each step is printed
    // once.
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
    // strtoull gives 0 for text without a leading number, so that is refused along with a real 0,
    // which would divide by zero in the modulo.
    stride = std::strtoull(argv[1], nullptr, 10);
    if (stride == 0) {
      std::fprintf(stderr, "usage: %s [STRIDE]\n", argv[0]);
      return 2;
    }
  }
  // hardware_concurrency may return 0 when the count is unknown.
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  const std::uint64_t totalChunks = (kFiniteMagnitudes + kChunk - 1) / kChunk;
  std::printf("NumberImage against the exact reference: %s, %u threads\n",
              stride == 1 ? "every finite single" : "a sample", threads);
  std::fflush(stdout);

  const auto start = std::chrono::steady_clock::now();
  Tally tally;
  {
    // The jthreads join at the end of this block, so the time and totals below are read after all
    // work is done, and tally outlives its users.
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
