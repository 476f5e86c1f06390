// Keys from a keyboard that is a file or a pipe: its bytes are read as a
// terminal's would be, and a line end (CR LF, or LF alone, as Windows and
// Unix files have them) is one ENTER.
#pragma once

#include <optional>
#include <string_view>

#include "terminal/key_decoder.h"
#include "terminal/piped_line_ends.h"

namespace quadrell {

class PipedKeys {
 public:
  void Add(std::string_view bytes);
  // The input has ended: whatever is held is decided now.
  void End() { decoder_.Timeout(); }
  std::optional<Key> Next() { return decoder_.Next(); }
  void Discard();

 private:
  KeyDecoder decoder_;
  PipedLineEnds lineEnds_;
};

}  // namespace quadrell
