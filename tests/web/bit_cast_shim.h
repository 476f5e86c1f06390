// emscripten's C++ library predates std::bit_cast, which the number tests
// use; the compiler's builtin is the same operation. Force-included into the
// WebAssembly test programs only, never into the program.
#pragma once

#include <bit>

namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
