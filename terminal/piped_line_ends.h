// Keys from a file or a pipe rather than a keyboard: a script ends its lines
// with a line feed, so a line feed is ENTER there, and CR LF is one ENTER.
#pragma once

#include <string>
#include <string_view>

namespace quadrell {

class PipedLineEnds {
 public:
  // `bytes` with every line end made a carriage return; a CR LF split
  // across two calls still counts once.
  std::string Translate(std::string_view bytes);

 private:
  bool afterReturn_ = false;
};

}  // namespace quadrell
