/*
 * Feeds piped bytes to the key decoder, with CR LF and a lone LF each becoming one return.
 */
#include "windows/piped_keys.h"

#include <string>

namespace quadrell {

void PipedKeys::Add(std::string_view bytes) {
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
    // Kept between calls, so a CR LF split across two calls still gives one return.
    afterReturn_ = byte == '\r';
  }
  decoder_.Add(keys);
}

void PipedKeys::Discard() {
  decoder_.Timeout();
  while (decoder_.Next()) {
  }
}

}  // namespace quadrell
