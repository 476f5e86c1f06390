/*
 * Small text operations on raw character codes; the case change tests a-z by hand, so no locale
 * touches codes above 127.
 */
#include "console/text.h"

namespace quadrell {

char UpperCase(char code) {
  return code >= 'a' && code <= 'z' ? static_cast<char>(code - 'a' + 'A') : code;
}

Text UpperCase(std::string_view text) {
  Text upper(text);
  for (char& code : upper) {
    code = UpperCase(code);
  }
  return upper;
}

Text LeftPart(std::string_view text, std::size_t count) {
  return Text(text.substr(0, count));
}

bool SameText(std::string_view a, std::string_view b) {
  return a == b;
}

}  // namespace quadrell
