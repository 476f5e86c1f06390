#include "win32/piped_keys.h"

namespace quadrell {

void PipedKeys::Add(std::string_view bytes) {
  decoder_.Add(lineEnds_.Translate(bytes));
}

void PipedKeys::Discard() {
  decoder_.Timeout();
  while (decoder_.Next()) {
  }
}

}  // namespace quadrell
