// Turns the bytes a terminal sends for the keyboard into keys. Pure: it is
// fed bytes and told when a pause happened, and never reads a clock or a
// device, so every rule can be tested without a terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/console_device.h"

namespace quadrell {

class KeyDecoder {
 public:
  // Bytes as they were read, in any split: a sequence or a UTF-8 character
  // cut across two calls decodes as if it came in one.
  void Add(std::string_view bytes);
  // Nothing more arrived for the Esc delay: a lone Esc becomes the Esc key,
  // an incomplete sequence is resolved as far as it goes.
  void Timeout();
  // True while bytes are held that need more input or a Timeout.
  bool Incomplete() const;
  // The next decoded key, if any.
  std::optional<Key> Next();

 private:
  // A sequence whose body is skipped rather than held: a control string
  // (a terminal reply) up to its terminator, or the tail of an overlong CSI
  // (still in its parameters, or in its intermediates) or SS3 sequence. The
  // tail ends where the same sequence read in one piece would end.
  enum class Skipping : std::uint8_t {
    kNone,
    kControlString,
    kLongParameters,
    kLongIntermediates,
    kLongSs3Parameters,
  };

  void Decode(bool timedOut);
  std::size_t Skip(std::string_view bytes, bool timedOut);

  std::string held_;
  std::deque<Key> keys_;
  Skipping skipping_ = Skipping::kNone;
  bool altPrefixed_ = false;  // an ESC stands before the skipped sequence
};

}  // namespace quadrell
