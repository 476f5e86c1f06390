#include "console/key_decoder.h"

#include <array>
#include <charconv>
#include <vector>

#include "console/cp437.h"

namespace quadrell {
namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';

// xterm modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8).
constexpr int kNoModifier = 1;
constexpr int kCtrlModifier = 5;

// A CSI body longer than this is junk: its tail is skipped, not held.
constexpr std::size_t kMaxHeldSequence = 32;

constexpr Key Ext(ExtendedKey key) {
  return Key::Extended(key);
}
constexpr Key kOtherKey = Key::Extended(ExtendedKey::kOther);

// The keys of CSI <number> ; <modifier> <final> and SS3 <modifier> <final>,
// unmodified and with Ctrl. Every modifier other than Ctrl, and every
// sequence not in the table, is an extended key without function.
struct SequenceKey {
  char introducer;  // '[' (CSI), 'O' (SS3) or 0 for both
  int number;       // first parameter; 1 when absent
  char final;
  Key plain;
  Key ctrl;
};

constexpr SequenceKey kSequenceKeys[] = {
    // Cursor keys, Home and End: xterm normal and application modes.
    {0, 1, 'A', Ext(ExtendedKey::kUp), kOtherKey},
    {0, 1, 'B', Ext(ExtendedKey::kDown), kOtherKey},
    {0, 1, 'C', Ext(ExtendedKey::kRight), Ext(ExtendedKey::kCtrlRight)},
    {0, 1, 'D', Ext(ExtendedKey::kLeft), Ext(ExtendedKey::kCtrlLeft)},
    {0, 1, 'H', Ext(ExtendedKey::kHome), Ext(ExtendedKey::kCtrlHome)},
    {0, 1, 'F', Ext(ExtendedKey::kEnd), Ext(ExtendedKey::kCtrlEnd)},
    // F1-F4 as SS3 P-S (and CSI 1;<mod> P-S when modified).
    {0, 1, 'P', Ext(ExtendedKey::kF1), kOtherKey},
    {0, 1, 'Q', Ext(ExtendedKey::kF2), kOtherKey},
    {0, 1, 'R', Ext(ExtendedKey::kF3), kOtherKey},
    {0, 1, 'S', Ext(ExtendedKey::kF4), kOtherKey},
    // VT220 editing keys; 7 and 8 are rxvt's Home and End.
    {'[', 1, '~', Ext(ExtendedKey::kHome), Ext(ExtendedKey::kCtrlHome)},
    {'[', 2, '~', Ext(ExtendedKey::kInsert), kOtherKey},
    {'[', 3, '~', Ext(ExtendedKey::kDelete), kOtherKey},
    {'[', 4, '~', Ext(ExtendedKey::kEnd), Ext(ExtendedKey::kCtrlEnd)},
    {'[', 6, '~', kOtherKey, Ext(ExtendedKey::kCtrlPageDown)},
    {'[', 7, '~', Ext(ExtendedKey::kHome), Ext(ExtendedKey::kCtrlHome)},
    {'[', 8, '~', Ext(ExtendedKey::kEnd), Ext(ExtendedKey::kCtrlEnd)},
    // VT220 function keys.
    {'[', 11, '~', Ext(ExtendedKey::kF1), kOtherKey},
    {'[', 12, '~', Ext(ExtendedKey::kF2), kOtherKey},
    {'[', 13, '~', Ext(ExtendedKey::kF3), kOtherKey},
    {'[', 14, '~', Ext(ExtendedKey::kF4), kOtherKey},
    {'[', 15, '~', Ext(ExtendedKey::kF5), kOtherKey},
    {'[', 17, '~', Ext(ExtendedKey::kF6), kOtherKey},
    {'[', 18, '~', Ext(ExtendedKey::kF7), kOtherKey},
    {'[', 19, '~', Ext(ExtendedKey::kF8), kOtherKey},
    {'[', 20, '~', Ext(ExtendedKey::kF9), kOtherKey},
    {'[', 21, '~', Ext(ExtendedKey::kF10), kOtherKey},
    {'[', 23, '~', Ext(ExtendedKey::kF11), kOtherKey},
    {'[', 24, '~', Ext(ExtendedKey::kF12), kOtherKey},
    // The numeric keypad in application mode types its characters.
    {'O', 1, 'M', Key::Char('\r'), kOtherKey},
    {'O', 1, 'X', Key::Char('='), kOtherKey},
    {'O', 1, 'j', Key::Char('*'), kOtherKey},
    {'O', 1, 'k', Key::Char('+'), kOtherKey},
    {'O', 1, 'l', Key::Char(','), kOtherKey},
    {'O', 1, 'm', Key::Char('-'), kOtherKey},
    {'O', 1, 'n', Key::Char('.'), kOtherKey},
    {'O', 1, 'o', Key::Char('/'), kOtherKey},
    {'O', 1, 'p', Key::Char('0'), kOtherKey},
    {'O', 1, 'q', Key::Char('1'), kOtherKey},
    {'O', 1, 'r', Key::Char('2'), kOtherKey},
    {'O', 1, 's', Key::Char('3'), kOtherKey},
    {'O', 1, 't', Key::Char('4'), kOtherKey},
    {'O', 1, 'u', Key::Char('5'), kOtherKey},
    {'O', 1, 'v', Key::Char('6'), kOtherKey},
    {'O', 1, 'w', Key::Char('7'), kOtherKey},
    {'O', 1, 'x', Key::Char('8'), kOtherKey},
    {'O', 1, 'y', Key::Char('9'), kOtherKey},
};

// rxvt spells the Ctrl forms with their own final bytes: CSI n ^ is
// CSI n;5 ~ and SS3 a-d are the Ctrl cursor keys.
struct FinalAlias {
  char introducer;
  char final;
  char meaning;
  int modifier;
};

constexpr FinalAlias kFinalAliases[] = {
    {'[', '^', '~', kCtrlModifier}, {'O', 'a', 'A', kCtrlModifier}, {'O', 'b', 'B', kCtrlModifier},
    {'O', 'c', 'C', kCtrlModifier}, {'O', 'd', 'D', kCtrlModifier},
};

// Bracketed paste markers: not keys at all.
constexpr int kPasteMarkers[] = {200, 201};

// Linux console F1-F5: CSI [ A .. CSI [ E.
constexpr std::array<ExtendedKey, 5> kLinuxFunctionKeys = {
    ExtendedKey::kF1, ExtendedKey::kF2, ExtendedKey::kF3, ExtendedKey::kF4, ExtendedKey::kF5};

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
    kLongSequence,   // `length` bytes open an overlong CSI sequence
  };
  Kind kind;
  std::size_t length = 0;
  Key key = kOtherKey;
  bool escapeSequence = false;  // CSI or SS3: may carry an Alt prefix
};

Token NeedMore() {
  return Token{Token::kNeedMore};
}
Token KeyOf(std::size_t length, Key key) {
  return Token{Token::kKey, length, key};
}

// The parameters of a sequence: numbers separated by ';'. Anything else in
// them (private markers, sub-parameters) makes them unusable.
std::optional<std::vector<int>> ParseParameters(std::string_view text) {
  std::vector<int> numbers;
  if (text.empty()) {
    return numbers;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    const std::string_view field = text.substr(start, end - start);
    int value = 0;
    if (!field.empty()) {
      const auto [ptr, error] = std::from_chars(field.data(), field.data() + field.size(), value);
      if (error != std::errc() || ptr != field.data() + field.size()) {
        return std::nullopt;
      }
    } else {
      value = 0;  // an empty field takes its default
    }
    numbers.push_back(value);
    if (end == text.size()) {
      return numbers;
    }
    start = end + 1;
  }
}

Key LookUp(char introducer, std::string_view parameters, char final) {
  int modifier = kNoModifier;
  for (const FinalAlias& alias : kFinalAliases) {
    if (alias.introducer == introducer && alias.final == final) {
      final = alias.meaning;
      modifier = alias.modifier;
    }
  }
  const std::optional<std::vector<int>> numbers = ParseParameters(parameters);
  const std::size_t most = introducer == 'O' ? 1 : 2;
  if (!numbers || numbers->size() > most) {
    return kOtherKey;
  }
  int number = 1;
  if (introducer == '[' && !numbers->empty() && (*numbers)[0] != 0) {
    number = (*numbers)[0];
  }
  // SS3 carries only a modifier (ESC O 5 P); CSI has it second.
  const std::size_t modifierIndex = introducer == 'O' ? 0 : 1;
  if (numbers->size() > modifierIndex && (*numbers)[modifierIndex] > kNoModifier) {
    if (modifier != kNoModifier) {
      return kOtherKey;
    }
    modifier = (*numbers)[modifierIndex];
  }
  for (const SequenceKey& entry : kSequenceKeys) {
    if ((entry.introducer == 0 || entry.introducer == introducer) && entry.number == number &&
        entry.final == final) {
      if (modifier == kNoModifier) {
        return entry.plain;
      }
      return modifier == kCtrlModifier ? entry.ctrl : kOtherKey;
    }
  }
  return kOtherKey;
}

// ESC [ parameters intermediates final. `bytes` starts with ESC [.
Token MatchCsi(std::string_view bytes, bool timedOut) {
  if (bytes.size() > 2 && bytes[2] == '[') {
    // Linux console function keys: exactly one more byte.
    if (bytes.size() == 3) {
      return timedOut ? KeyOf(3, kOtherKey) : NeedMore();
    }
    const auto last = static_cast<unsigned char>(bytes[3]);
    if (!IsFinalByte(last)) {
      return KeyOf(3, kOtherKey);
    }
    const std::size_t index = static_cast<std::size_t>(last - 'A');
    const Key key = index < kLinuxFunctionKeys.size() ? Ext(kLinuxFunctionKeys[index]) : kOtherKey;
    return Token{Token::kKey, 4, key, true};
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
    if (timedOut) {
      return KeyOf(i, kOtherKey);
    }
    if (i > kMaxHeldSequence) {
      return Token{Token::kLongSequence, i};
    }
    return NeedMore();
  }
  const auto last = static_cast<unsigned char>(bytes[i]);
  if (!IsFinalByte(last)) {
    // Broken off by a byte that belongs to no sequence: that byte is input.
    return KeyOf(i, kOtherKey);
  }
  const std::string_view parameters = bytes.substr(2, parametersEnd - 2);
  if (parametersEnd == i && last == '~') {
    if (const auto numbers = ParseParameters(parameters); numbers && numbers->size() == 1) {
      for (const int marker : kPasteMarkers) {
        if ((*numbers)[0] == marker) {
          return Token{Token::kNothing, i + 1};
        }
      }
    }
  }
  // Overlong sequences are junk however they were split.
  const bool plain = parametersEnd == i && i <= kMaxHeldSequence;
  const Key key = plain ? LookUp('[', parameters, static_cast<char>(last)) : kOtherKey;
  return Token{Token::kKey, i + 1, key, true};
}

// ESC O [modifier] final. `bytes` starts with ESC O.
Token MatchSs3(std::string_view bytes, bool timedOut) {
  std::size_t i = 2;
  while (i < bytes.size() && IsParameterByte(static_cast<unsigned char>(bytes[i]))) {
    ++i;
  }
  if (i == bytes.size()) {
    if (timedOut) {
      return KeyOf(i, kOtherKey);
    }
    return i > kMaxHeldSequence ? Token{Token::kLongSequence, i} : NeedMore();
  }
  const auto last = static_cast<unsigned char>(bytes[i]);
  if (!IsFinalByte(last)) {
    // Alt-O followed by something else; with parameters, a broken sequence.
    return KeyOf(i, kOtherKey);
  }
  const Key key = i <= kMaxHeldSequence
                      ? LookUp('O', bytes.substr(2, i - 2), static_cast<char>(last))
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
    // ESC before a whole sequence is rxvt's Alt prefix; otherwise the first
    // ESC is the Esc key on its own.
    const Token rest = MatchToken(bytes.substr(1), timedOut);
    if (rest.kind == Token::kNeedMore) {
      return rest;
    }
    if (rest.kind == Token::kKey && rest.escapeSequence) {
      return Token{Token::kKey, 1 + rest.length, kOtherKey, true};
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

// Consumes the body of a skipped sequence; true once it has ended.
bool KeyDecoder::Skip(bool timedOut) {
  std::size_t i = 0;
  bool ended = false;
  if (skipping_ == Skipping::kControlString) {
    for (; i < held_.size(); ++i) {
      const char c = held_[i];
      if (c == kBel) {
        ++i;
        ended = true;
        break;
      }
      if (c == kEsc) {
        if (i + 1 == held_.size()) {
          break;  // ST or a new sequence: the next byte tells
        }
        // ST ends the string; any other ESC breaks it off and starts anew.
        i += held_[i + 1] == '\\' ? 2 : 0;
        ended = true;
        break;
      }
    }
  } else {
    for (; i < held_.size(); ++i) {
      const auto c = static_cast<unsigned char>(held_[i]);
      if (!IsParameterByte(c) && !IsIntermediateByte(c)) {
        i += IsFinalByte(c) ? 1 : 0;
        ended = true;
        break;
      }
    }
  }
  held_.erase(0, i);
  if (!ended && !timedOut) {
    return false;
  }
  // A terminal reply is no key; cut short, it may have been Alt with a key.
  if (skipping_ == Skipping::kLongSequence || !ended) {
    keys_.push_back(kOtherKey);
  }
  skipping_ = Skipping::kNone;
  return true;
}

void KeyDecoder::Decode(bool timedOut) {
  for (;;) {
    if (skipping_ != Skipping::kNone && !Skip(timedOut)) {
      return;
    }
    if (held_.empty()) {
      return;
    }
    const Token token = MatchToken(held_, timedOut);
    switch (token.kind) {
      case Token::kNeedMore:
        return;
      case Token::kKey:
        keys_.push_back(token.key);
        break;
      case Token::kNothing:
        break;
      case Token::kControlString:
        skipping_ = Skipping::kControlString;
        break;
      case Token::kLongSequence:
        skipping_ = Skipping::kLongSequence;
        break;
    }
    held_.erase(0, token.length);
  }
}

}  // namespace quadrell
