// Singles as the program shows them: NumberImage, WriteNumber and
// WriteNumberLine.
#include "console/number_image.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "console/float_text.h"

namespace quadrell {
namespace {

constexpr int kIntermediateDigits = 16;
constexpr int kShownDigits = 7;
// Digit positions allowed before, and after, the point in the fixed form.
constexpr int kFixedPositions = 7;

// Up to seven significant digits, the first and the last not 0, and the
// decimal exponent of the first: the value is digit[0].digit[1]... * 10^decade.
struct ShownDigits {
  char digit[kShownDigits];
  int count;
  int decade;
};

// The magnitude rounded to 16 significant digits, then to 7 by the first
// dropped digit alone: the two roundings are what the user sees, so
// 12345665 shows as 1.234567E+07 and 9.9999995E-17 as 1E-16.
//
// ScientificText with a precision prints the exact value of the double (a
// single widens to a double exactly) correctly rounded, ties to even, where
// the 16-digit step asks for ties upward. The two differ only on an exact
// tie whose 16th digit is even, and then only in that digit, with no carry:
// the 8th digit, the only one the 7-digit step looks at, is the same.
ShownDigits RoundForDisplay(double magnitude) {
  // d.ddddddddddddddde+XX: 16 digits, then the exponent.
  char text[32];
  const char* end = ScientificText(text, text + sizeof text, magnitude, kIntermediateDigits - 1);
  ShownDigits shown{};
  const char eighth = text[kShownDigits + 1];  // the point is at text[1]
  shown.digit[0] = text[0];
  for (int i = 1; i < kShownDigits; ++i) {
    shown.digit[i] = text[i + 1];
  }
  const char* exponent = text + kIntermediateDigits + 2;  // after "e"
  const bool negativeExponent = *exponent == '-';
  std::from_chars(exponent + 1, end, shown.decade);
  if (negativeExponent) {
    shown.decade = -shown.decade;
  }
  if (eighth >= '5') {
    int i = kShownDigits - 1;
    while (i >= 0 && shown.digit[i] == '9') {
      shown.digit[i--] = '0';
    }
    if (i < 0) {
      shown.digit[0] = '1';
      ++shown.decade;
    } else {
      ++shown.digit[i];
    }
  }
  shown.count = kShownDigits;
  while (shown.count > 1 && shown.digit[shown.count - 1] == '0') {
    --shown.count;
  }
  return shown;
}

}  // namespace

Text NumberImage(float value) {
  char image[16];
  char* out = image;
  *out++ = value < 0 ? '-' : ' ';
  if (value == 0) {
    *out++ = '0';
    return Text(image, out);
  }
  const ShownDigits shown = RoundForDisplay(std::fabs(static_cast<double>(value)));
  const char* digits = shown.digit;
  const int count = shown.count;
  // The value is the integer of the digits times 10^lowest; the point stands
  // after `point` digits.
  const int lowest = shown.decade - (count - 1);
  const int point = shown.decade + 1;
  if (lowest >= -kFixedPositions && point <= kFixedPositions) {
    if (point <= 0) {
      *out++ = '.';  // no zero before the point
      out = std::fill_n(out, -point, '0');
      out = std::copy_n(digits, count, out);
    } else if (point < count) {
      out = std::copy_n(digits, point, out);
      *out++ = '.';
      out = std::copy_n(digits + point, count - point, out);
    } else {
      out = std::copy_n(digits, count, out);
      out = std::fill_n(out, point - count, '0');
    }
  } else {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = '.';
      out = std::copy_n(digits + 1, count - 1, out);
    }
    *out++ = 'E';
    *out++ = shown.decade < 0 ? '-' : '+';
    const int decades = std::abs(shown.decade);  // at most 45 for a single
    *out++ = static_cast<char>('0' + decades / 10);
    *out++ = static_cast<char>('0' + decades % 10);
  }
  return Text(image, out);
}

void WriteNumber(TextScreen& screen, float value) {
  Text text = NumberImage(value);
  text += ' ';
  screen.WriteItem(text);
}

void WriteNumberLine(TextScreen& screen, float value) {
  WriteNumber(screen, value);
  screen.LineEnd();
}

}  // namespace quadrell
