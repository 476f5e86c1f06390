#include "terminal/key_decoder.h"

#include <algorithm>
#include <charconv>

#include "console/cp437.h"
#include "terminal/key_sequences.h"

namespace quadrell {
namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';

// A CSI body longer than this is junk: its tail is skipped, not held.
constexpr std::size_t kMaxHeldSequence = 32;
constexpr Key kOtherKey = Key::Extended(ExtendedKey::kOther);

// ESC P, ESC ], ESC _, ESC ^ and ESC X open control strings (terminal
// replies), which run to ST (ESC \) or BEL.
constexpr std::string_view kStringIntroducers = "P]_^X";

bool IsParameterByte(unsigned char c) {
  return c >= 0x30 && c <= 0x3F;
}
bool IsIntermediateByte(unsigned char c) {
  return c >= 0x20 && c <= 0x2F;
}
bool IsFinalByte(unsigned char c) {
  return c >= 0x40 && c <= 0x7E;
}
bool IsContinuationByte(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// What the bytes at the front of the input are.
struct Token {
  enum Kind {
    kNeedMore,       // a prefix of something longer: wait for more bytes
    kKey,            // `length` bytes make `key`
    kNothing,        // `length` bytes make no key (paste marker)
    kControlString,  // `length` bytes open a control string
    kLongSequence,   // `length` bytes open an overlong CSI or SS3 sequence
    kReport,         // `length` bytes answer a mode question: `report`
  };
  Kind kind;
  std::size_t length = 0;
  Key key = kOtherKey;
  bool escapeSequence = false;  // CSI or SS3: may carry an Alt prefix
  // For kLongSequence: how its tail goes on, and whether an Alt prefix
  // stands before it.
  enum Tail { kParametersOrIntermediates, kIntermediates, kParameters };
  Tail tail = kParametersOrIntermediates;
  bool altPrefix = false;
  TerminalReport report{};
};

Token NeedMore() {
  return Token{Token::kNeedMore};
}
Token KeyOf(std::size_t length, Key key) {
  return Token{Token::kKey, length, key};
}

// A sequence of `length` bytes that the input has not finished: after a
// pause it was no key; longer than is held, its tail (going on as `tail`
// says) is skipped; otherwise more bytes are awaited.
Token Unfinished(std::size_t length, bool timedOut, Token::Tail tail) {
  if (timedOut) {
    return KeyOf(length, kOtherKey);
  }
  if (length > kMaxHeldSequence) {
    Token token{Token::kLongSequence, length};
    token.tail = tail;
    return token;
  }
  return NeedMore();
}

// An old-style mouse report (CSI M and three bytes), sent by a terminal
// left in a mouse mode: swallowed whole, whatever its three bytes are.
constexpr std::size_t kMouseReportLength = 6;

// CSI row ; column R for a row other than 1 (CSI 1 ; modifier R is F3).
std::optional<TerminalReport> ParseCursorPosition(std::string_view parameters) {
  int row = 0;
  int column = 0;
  const char* end = parameters.data() + parameters.size();
  const auto [afterRow, rowError] = std::from_chars(parameters.data(), end, row);
  if (rowError != std::errc() || afterRow == end || *afterRow != ';' || row <= 1) {
    return std::nullopt;
  }
  const auto [afterColumn, columnError] = std::from_chars(afterRow + 1, end, column);
  if (columnError != std::errc() || afterColumn != end) {
    return std::nullopt;
  }
  return TerminalReport{TerminalReport::kCursorPosition, column};
}

// CSI ? mode ; value $ y, the answer to a mode question, CSI ? flags u, the
// answer to the keyboard question, or a cursor position report.
std::optional<TerminalReport> ParseTerminalReport(std::string_view parameters,
                                                  std::string_view intermediates, char final) {
  if (final == 'R' && intermediates.empty()) {
    return ParseCursorPosition(parameters);
  }
  if (!parameters.starts_with('?')) {
    return std::nullopt;
  }
  if (final == 'u' && intermediates.empty() && parameters.size() > 1 &&
      parameters.find_first_not_of("0123456789", 1) == std::string_view::npos) {
    return TerminalReport{TerminalReport::kKeyboardFlags, 1};
  }
  if (final != 'y' || intermediates != "$") {
    return std::nullopt;
  }
  const std::size_t separator = parameters.find(';');
  if (separator == std::string_view::npos) {
    return std::nullopt;
  }
  TerminalReport report;
  const std::string_view mode = parameters.substr(1, separator - 1);
  const std::string_view value = parameters.substr(separator + 1);
  const auto parse = [](std::string_view text, int& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
  };
  if (!parse(mode, report.mode) || !parse(value, report.value)) {
    return std::nullopt;
  }
  return report;
}

// ESC [ parameters intermediates final. `bytes` starts with ESC [.
Token MatchCsi(std::string_view bytes, bool timedOut) {
  if (bytes.size() > 2 && bytes[2] == 'M') {
    if (bytes.size() < kMouseReportLength && !timedOut) {
      return NeedMore();
    }
    return Token{Token::kNothing, std::min(bytes.size(), kMouseReportLength)};
  }
  if (bytes.size() > 2 && bytes[2] == '[') {
    // Linux console function keys: exactly one more byte.
    if (bytes.size() == 3) {
      return timedOut ? KeyOf(3, kOtherKey) : NeedMore();
    }
    const auto last = static_cast<unsigned char>(bytes[3]);
    if (!IsFinalByte(last)) {
      return KeyOf(3, kOtherKey);
    }
    return Token{Token::kKey, 4, LinuxFunctionKey(static_cast<char>(last)), true};
  }
  std::size_t i = 2;
  while (i < bytes.size() && IsParameterByte(static_cast<unsigned char>(bytes[i]))) {
    ++i;
  }
  const std::size_t parametersEnd = i;
  while (i < bytes.size() && IsIntermediateByte(static_cast<unsigned char>(bytes[i]))) {
    ++i;
  }
  if (i == bytes.size()) {
    return Unfinished(
        i, timedOut, parametersEnd < i ? Token::kIntermediates : Token::kParametersOrIntermediates);
  }
  const auto last = static_cast<unsigned char>(bytes[i]);
  if (!IsFinalByte(last)) {
    // Broken off by a byte that belongs to no sequence: that byte is input.
    return KeyOf(i, kOtherKey);
  }
  const std::string_view parameters = bytes.substr(2, parametersEnd - 2);
  if (const std::optional<TerminalReport> report = ParseTerminalReport(
          parameters, bytes.substr(parametersEnd, i - parametersEnd), static_cast<char>(last));
      report && i <= kMaxHeldSequence) {
    Token token{Token::kReport, i + 1};
    token.report = *report;
    return token;
  }
  // Overlong sequences are junk however they were split: read byte by byte
  // their tail is skipped before the final byte is seen, so even one that
  // reads as a paste marker must not count as one when read whole.
  const bool plain = parametersEnd == i && i <= kMaxHeldSequence;
  if (plain && last == '~' && IsPasteMarker(parameters)) {
    return Token{Token::kNothing, i + 1};
  }
  const Key key = plain ? KeyOfSequence('[', parameters, static_cast<char>(last)) : kOtherKey;
  return Token{Token::kKey, i + 1, key, true};
}

// ESC O [modifier] final. `bytes` starts with ESC O.
Token MatchSs3(std::string_view bytes, bool timedOut) {
  std::size_t i = 2;
  while (i < bytes.size() && IsParameterByte(static_cast<unsigned char>(bytes[i]))) {
    ++i;
  }
  if (i == bytes.size()) {
    return Unfinished(i, timedOut, Token::kParameters);
  }
  const auto last = static_cast<unsigned char>(bytes[i]);
  if (!IsFinalByte(last)) {
    // Alt-O followed by something else; with parameters, a broken sequence.
    return KeyOf(i, kOtherKey);
  }
  const Key key = i <= kMaxHeldSequence
                      ? KeyOfSequence('O', bytes.substr(2, i - 2), static_cast<char>(last))
                      : kOtherKey;
  return Token{Token::kKey, i + 1, key, true};
}

// One UTF-8 character. Invalid input (stray continuation bytes, overlong
// forms, surrogates, code points past U+10FFFF) is one unknown key for the
// lead byte and the continuation bytes that follow it.
Token MatchUtf8(std::string_view bytes, bool timedOut) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  char32_t codePoint = 0;
  if (lead >= 0xC0 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF7) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    return KeyOf(1, kOtherKey);
  }
  std::size_t i = 1;
  for (; i < length && i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (!IsContinuationByte(c)) {
      return KeyOf(i, kOtherKey);
    }
    codePoint = (codePoint << 6) | (c & 0x3F);
  }
  if (i < length) {
    return timedOut ? KeyOf(i, kOtherKey) : NeedMore();
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = codePoint >= kSmallest[length] && codePoint <= 0x10FFFF &&
                     !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
  if (!valid) {
    return KeyOf(length, kOtherKey);
  }
  // A glyph of a control code would act as that control key (the symbol of
  // 13 as ENTER, of 3 as break), so those are refused like any character
  // that code page 437 lacks.
  const std::optional<std::uint8_t> code = UnicodeToCp437(codePoint);
  if (!code || *code < 32) {
    return KeyOf(length, kOtherKey);
  }
  return KeyOf(length, Key::Char(*code));
}

Token MatchToken(std::string_view bytes, bool timedOut);

// Everything that starts with ESC.
Token MatchEscape(std::string_view bytes, bool timedOut) {
  if (bytes.size() == 1) {
    return timedOut ? KeyOf(1, Key::Char(27)) : NeedMore();
  }
  const char second = bytes[1];
  if (second == '[') {
    return MatchCsi(bytes, timedOut);
  }
  if (second == 'O') {
    return MatchSs3(bytes, timedOut);
  }
  if (second == kEsc) {
    // ESC before a whole CSI or SS3 sequence is rxvt's Alt prefix;
    // otherwise the first ESC is the Esc key on its own.
    if (bytes.size() == 2) {
      return timedOut ? KeyOf(1, Key::Char(27)) : NeedMore();
    }
    if (bytes[2] == '[' || bytes[2] == 'O') {
      const std::string_view rest = bytes.substr(1);
      const Token sequence = bytes[2] == '[' ? MatchCsi(rest, timedOut) : MatchSs3(rest, timedOut);
      if (sequence.kind == Token::kNeedMore) {
        return sequence;
      }
      if (sequence.kind == Token::kKey && sequence.escapeSequence) {
        return Token{Token::kKey, 1 + sequence.length, kOtherKey, true};
      }
      if (sequence.kind == Token::kLongSequence) {
        // Whether this is Alt with a sequence or Esc before a broken one is
        // known only at the end of the tail.
        Token prefixed = sequence;
        prefixed.length += 1;
        prefixed.altPrefix = true;
        return prefixed;
      }
    }
    return KeyOf(1, Key::Char(27));
  }
  if (kStringIntroducers.find(second) != std::string_view::npos) {
    return Token{Token::kControlString, 2};
  }
  // Alt with a key: ESC and the key's bytes (a whole UTF-8 character).
  const Token key = MatchToken(bytes.substr(1), timedOut);
  if (key.kind == Token::kNeedMore) {
    return key;
  }
  return KeyOf(1 + key.length, kOtherKey);
}

Token MatchToken(std::string_view bytes, bool timedOut) {
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first == 27) {
    return MatchEscape(bytes, timedOut);
  }
  if (first == 127) {
    return KeyOf(1, Key::Char(8));
  }
  if (first < 0x80) {
    return KeyOf(1, Key::Char(first));
  }
  return MatchUtf8(bytes, timedOut);
}

}  // namespace

// Key strings that begin with ESC are taken only where they are whole
// sequences by the decoder's own reading: one that is the start of a longer
// sequence (or ends where a sequence would not) could otherwise be read
// differently whole and byte by byte. Those that begin with another control
// byte (a terminal whose arrows send Ctrl+K and Ctrl+L) are taken as they
// are.
void KeyDecoder::UseKeyStrings(std::vector<KeyString> keys) {
  std::erase_if(keys, [](const KeyString& key) {
    if (key.bytes.empty()) {
      return true;
    }
    const auto first = static_cast<unsigned char>(key.bytes[0]);
    if (first != kEsc) {
      return first >= 0x20;
    }
    const Token token = MatchToken(key.bytes, false);
    return token.kind != Token::kKey || !token.escapeSequence || token.length != key.bytes.size();
  });
  controlStarts_ = 0;
  for (const KeyString& key : keys) {
    if (key.bytes[0] != kEsc) {
      controlStarts_ |= 1u << static_cast<unsigned char>(key.bytes[0]);
    }
  }
  keyStrings_ = std::move(keys);
}

void KeyDecoder::UseEightBitInput(const GlyphSet& glyphs) {
  eightBit_ = glyphs;
}

std::optional<TerminalReport> KeyDecoder::NextReport() {
  if (reports_.empty()) {
    return std::nullopt;
  }
  const TerminalReport report = reports_.front();
  reports_.pop_front();
  return report;
}

// The longest key string that starts `bytes`; but while `bytes` could
// still grow into a longer one, more is awaited, so that the answer does not
// depend on how the bytes were split into reads.
std::size_t KeyDecoder::MatchKeyString(std::string_view bytes, bool timedOut, Key& key) const {
  std::size_t longest = 0;
  for (const KeyString& keyString : keyStrings_) {
    const std::string_view candidate = keyString.bytes;
    if (!timedOut && candidate.size() > bytes.size() && candidate.starts_with(bytes)) {
      return std::string_view::npos;
    }
    if (candidate.size() > longest && bytes.starts_with(candidate)) {
      longest = candidate.size();
      key = keyString.key;
    }
  }
  return longest;
}

void KeyDecoder::Add(std::string_view bytes) {
  held_.append(bytes);
  Decode(false);
}

void KeyDecoder::Timeout() {
  Decode(true);
}

bool KeyDecoder::Incomplete() const {
  return !held_.empty() || skipping_ != Skipping::kNone;
}

std::optional<Key> KeyDecoder::Next() {
  if (keys_.empty()) {
    return std::nullopt;
  }
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

// Consumes the body of a skipped sequence from `bytes`; returns how many
// bytes it took, and leaves skipping once the sequence has ended.
std::size_t KeyDecoder::Skip(std::string_view bytes, bool timedOut) {
  std::size_t i = 0;
  bool ended = false;
  bool endedByFinal = false;
  if (skipping_ == Skipping::kControlString) {
    for (; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == kBel) {
        ++i;
        ended = true;
        break;
      }
      if (c == kEsc) {
        if (i + 1 == bytes.size()) {
          break;  // ST or a new sequence: the next byte tells
        }
        // ST ends the string; any other ESC breaks it off and starts anew.
        i += bytes[i + 1] == '\\' ? 2 : 0;
        ended = true;
        break;
      }
    }
  } else {
    for (; i < bytes.size(); ++i) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (IsParameterByte(c) && skipping_ != Skipping::kLongIntermediates) {
        continue;
      }
      if (IsIntermediateByte(c) && skipping_ != Skipping::kLongSs3Parameters) {
        skipping_ = Skipping::kLongIntermediates;
        continue;
      }
      // A final byte ends the sequence; any other breaks it off and is input.
      endedByFinal = IsFinalByte(c);
      i += endedByFinal ? 1 : 0;
      ended = true;
      break;
    }
  }
  if (ended || timedOut) {
    // A terminal reply is no key; cut short, it may have been Alt with a key.
    if (skipping_ != Skipping::kControlString || !ended) {
      // Only a whole sequence takes the ESC before it as its Alt prefix.
      if (altPrefixed_ && !endedByFinal) {
        keys_.push_back(Key::Char(27));
      }
      keys_.push_back(kOtherKey);
    }
    skipping_ = Skipping::kNone;
    altPrefixed_ = false;
  }
  return i;
}

void KeyDecoder::Decode(bool timedOut) {
  // Decoded bytes are dropped once at the end, so that a long burst costs
  // no more than its length.
  const std::string_view bytes = held_;
  std::size_t at = 0;
  for (;;) {
    if (skipping_ != Skipping::kNone) {
      at += Skip(bytes.substr(at), timedOut);
      if (skipping_ != Skipping::kNone) {
        break;
      }
    }
    if (at == bytes.size()) {
      break;
    }
    const std::string_view rest = bytes.substr(at);
    const auto first = static_cast<unsigned char>(rest[0]);
    const bool mayBeKeyString =
        first == kEsc || (first < 0x20 && (controlStarts_ & (1u << first)) != 0);
    if (Key key = kOtherKey; !keyStrings_.empty() && mayBeKeyString) {
      const std::size_t length = MatchKeyString(rest, timedOut, key);
      if (length == std::string_view::npos) {
        break;
      }
      if (length > 0) {
        keys_.push_back(key);
        at += length;
        continue;
      }
    }
    if (eightBit_ && static_cast<unsigned char>(rest[0]) >= 0x80) {
      const std::optional<std::uint8_t> code =
          eightBit_->TypedCode(static_cast<unsigned char>(rest[0]));
      keys_.push_back(code ? Key::Char(*code) : kOtherKey);
      ++at;
      continue;
    }
    const Token token = MatchToken(rest, timedOut);
    if (token.kind == Token::kNeedMore) {
      break;
    }
    if (token.kind == Token::kReport) {
      reports_.push_back(token.report);
    } else if (token.kind == Token::kKey) {
      keys_.push_back(token.key);
    } else if (token.kind == Token::kControlString) {
      skipping_ = Skipping::kControlString;
    } else if (token.kind == Token::kLongSequence) {
      skipping_ = token.tail == Token::kParameters      ? Skipping::kLongSs3Parameters
                  : token.tail == Token::kIntermediates ? Skipping::kLongIntermediates
                                                        : Skipping::kLongParameters;
      altPrefixed_ = token.altPrefix;
    }
    at += token.length;
  }
  held_.erase(0, at);
}

}  // namespace quadrell
