// Turns the bytes a terminal sends for the keyboard into keys. Pure: it is
// fed bytes and told when a pause happened, and never reads a clock or a
// device, so every rule can be tested without a terminal.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/console_device.h"
#include "terminal/glyph_set.h"
#include "terminal/terminal_capabilities.h"

namespace quadrell {

// A terminal's answer to a start-up question: to a mode question (DECRPM:
// CSI ? mode ; value $ y, where value 1 or 2 (set, reset) or 3 (always set)
// mean it knows the mode), to the keyboard question (CSI ? flags u: it has
// the progressive keyboard enhancement), or a cursor position report
// (CSI row ; column R) for a row other than 1, where it would be a key.
struct TerminalReport {
  int mode = 0;   // kKeyboardFlags or kCursorPosition for those answers
  int value = 0;  // for the cursor position, its column
  bool Known() const { return value >= 1 && value <= 3; }
  static constexpr int kKeyboardFlags = -1;
  static constexpr int kCursorPosition = -2;
};

class KeyDecoder {
 public:
  // The terminal's own key strings join the built-in sequences; where both
  // know a sequence, the terminal's meaning wins.
  void UseKeyStrings(std::vector<KeyString> keys);
  // Bytes 0x80-0xFF are characters of this 8-bit set, not UTF-8.
  void UseEightBitInput(const GlyphSet& glyphs);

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
  // The next answer to a mode question, if any: answers are no keys.
  std::optional<TerminalReport> NextReport();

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
  // A key string of the terminal's own at the front of `bytes`: its length
  // (0: none; npos: a prefix of one, wait for more).
  std::size_t MatchKeyString(std::string_view bytes, bool timedOut, Key& key) const;

  std::vector<KeyString> keyStrings_;
  // The control bytes other than ESC that begin a key string, as bits.
  std::uint32_t controlStarts_ = 0;
  std::optional<GlyphSet> eightBit_;
  std::string held_;
  std::deque<Key> keys_;
  std::deque<TerminalReport> reports_;
  Skipping skipping_ = Skipping::kNone;
  bool altPrefixed_ = false;  // an ESC stands before the skipped sequence
};

}  // namespace quadrell
