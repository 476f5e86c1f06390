// Doubles to scientific text and decimal text to doubles, both correctly
// rounded, through std::to_chars and std::from_chars where the standard
// library has them for floating point, and through the C library's printf
// and strtod where it does not (the WebAssembly build's). The program never
// sets a numeric locale, so the C functions write and read the point as '.'.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace quadrell {

template <typename T>
concept HasFloatingCharconv = requires(char* out, const char* in, T value, T& result) {
  std::to_chars(out, out, value, std::chars_format::scientific, 1);
  std::from_chars(in, in, result);
};

// `value` as d.ddde+XX with `precision` digits after the point, the exact
// value rounded; returns the end of the text.
template <typename T>
char* ScientificText(char* first, char* last, T value, int precision) {
  if constexpr (HasFloatingCharconv<T>) {
    return std::to_chars(first, last, value, std::chars_format::scientific, precision).ptr;
  } else {
    const int length = std::snprintf(first, static_cast<std::size_t>(last - first), "%.*e",
                                     precision, static_cast<double>(value));
    return first + length;
  }
}

// The number written in [first, last) (digits, an 'e' and a power, not 0),
// or result_out_of_range when it is beyond the type's range either way.
template <typename T>
std::errc ParseScientific(const char* first, const char* last, T& value) {
  if constexpr (HasFloatingCharconv<T>) {
    return std::from_chars(first, last, value).ec;
  } else {
    // The text is short and ends at `last`, which strtod needs terminated.
    char text[64];
    const auto length = static_cast<std::size_t>(last - first);
    if (length >= sizeof text) {
      return std::errc::invalid_argument;
    }
    for (std::size_t i = 0; i < length; ++i) {
      text[i] = first[i];
    }
    text[length] = '\0';
    const T result = static_cast<T>(std::strtod(text, nullptr));
    // The number is not 0, so 0 or infinity means it went out of range.
    if (result == 0 || std::isinf(result)) {
      return std::errc::result_out_of_range;
    }
    value = result;
    return std::errc{};
  }
}

}  // namespace quadrell
