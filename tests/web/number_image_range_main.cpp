// NumberImage against the exact reference over one part of the finite
// singles, single-threaded, for the WebAssembly build under node (whose
// runtime has no threads); tests/web/number_checks.sh runs the parts side
// by side.
//
//   number_image_range PART PARTS [STRIDE]
//
// checks every STRIDE-th magnitude of part PART (0 to PARTS-1) with both
// signs, and exits 1 on any difference.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/number_image.h"
#include "tests/long/number_image_reference.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: number_image_range PART PARTS [STRIDE]\n");
    return 2;
  }
  const std::uint64_t part = std::strtoull(argv[1], nullptr, 10);
  const std::uint64_t parts = std::strtoull(argv[2], nullptr, 10);
  const std::uint64_t stride = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  if (parts == 0 || part >= parts || stride == 0) {
    std::fprintf(stderr, "usage: number_image_range PART PARTS [STRIDE]\n");
    return 2;
  }
  constexpr std::uint64_t kFiniteMagnitudes = 0x7F800000u;  // 0 to the largest single
  const std::uint64_t begin = kFiniteMagnitudes * part / parts;
  const std::uint64_t end = kFiniteMagnitudes * (part + 1) / parts;
  std::uint64_t checked = 0;
  std::uint64_t differences = 0;
  for (std::uint64_t index = (begin + stride - 1) / stride * stride; index < end; index += stride) {
    const auto bits = static_cast<std::uint32_t>(index);
    const std::string form = quadrell::reference::ReferenceForm(bits);
    for (const std::uint32_t sign : {0u, 0x80000000u}) {
      const std::string expected = (sign == 0 || bits == 0 ? " " : "-") + form;
      const std::string got = quadrell::NumberImage(std::bit_cast<float>(bits | sign));
      if (got != expected && ++differences <= 20) {
        std::printf("difference at %08X: expected \"%s\", NumberImage gave \"%s\"\n", bits | sign,
                    expected.c_str(), got.c_str());
      }
      ++checked;
    }
  }
  std::printf("part %llu of %llu: %llu singles checked, %llu differences\n",
              static_cast<unsigned long long>(part), static_cast<unsigned long long>(parts),
              static_cast<unsigned long long>(checked),
              static_cast<unsigned long long>(differences));
  return differences == 0 ? 0 : 1;
}
