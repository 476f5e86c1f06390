/*
 * Filters input byte by byte, with one flag remembering a preceding carriage return.
 */
#include "terminal/piped_line_ends.h"

namespace quadrell {

std::string PipedLineEnds::Translate(std::string_view bytes) {
  std::string keys;
  keys.reserve(bytes.size());
  for (const char byte : bytes) {
    if (byte == '\n') {
      if (!afterReturn_) {
        keys += '\r';
      }
    } else {
      keys += byte;
    }
    // A dropped line feed clears it too, so CR LF LF gives two returns.
    afterReturn_ = byte == '\r';
  }
  return keys;
}

}  // namespace quadrell
