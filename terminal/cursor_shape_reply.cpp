#include "terminal/cursor_shape_reply.h"

namespace quadrell {
namespace {

constexpr char kEsc = '\033';
// ESC P, the validity digit, "$r".
constexpr std::size_t kIntroducerLength = 5;
// Longer than any shape answer: a longer run is not the answer.
constexpr std::size_t kMaxAnswerLength = 24;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

CursorShapeReply::Match CursorShapeReply::Check() const {
  const std::string_view held = held_;
  constexpr std::string_view kIntroducer = "\033P?$r";
  for (std::size_t i = 0; i < held.size() && i < kIntroducerLength; ++i) {
    const bool fits = i == 2 ? held[i] == '0' || held[i] == '1' : held[i] == kIntroducer[i];
    if (!fits) {
      return Match::kNo;
    }
  }
  if (held.size() > kMaxAnswerLength) {
    return Match::kNo;
  }
  for (std::size_t i = kIntroducerLength; i < held.size(); ++i) {
    if (held[i] == kEsc) {
      if (i + 1 == held.size()) {
        return Match::kPrefix;
      }
      return held[i + 1] == '\\' && i + 2 == held.size() ? Match::kComplete : Match::kNo;
    }
    if (held[i] < 0x20 || held[i] > 0x7E) {
      return Match::kNo;
    }
  }
  return Match::kPrefix;
}

// The answer is complete: its body, between "$r" and ESC \, is "Ps q" when
// the terminal knows its shape (Ps may be left out, meaning 0).
void CursorShapeReply::Take() {
  const std::string_view body =
      std::string_view(held_).substr(kIntroducerLength, held_.size() - kIntroducerLength - 2);
  std::size_t digits = 0;
  while (digits < body.size() && IsDigit(body[digits])) {
    ++digits;
  }
  if (body.substr(digits) == " q" && digits <= 2) {
    restore_ = "\033[" + std::string(body.substr(0, digits)) + " q";
  }
  answered_ = true;
  expecting_ = false;
  held_.clear();
}

std::string CursorShapeReply::Filter(std::string_view bytes) {
  std::string keys;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char byte = bytes[i];
    if (!expecting_) {
      keys += bytes.substr(i);
      break;
    }
    if (held_.empty()) {
      if (byte == kEsc) {
        held_ = byte;
      } else {
        keys += byte;
      }
      continue;
    }
    held_ += byte;
    switch (Check()) {
      case Match::kPrefix:
        break;
      case Match::kComplete:
        Take();
        break;
      case Match::kNo:
        // Everything before this byte was keys; the byte itself may begin
        // the answer.
        held_.pop_back();
        keys += held_;
        held_.clear();
        --i;
        break;
    }
  }
  return keys;
}

std::string CursorShapeReply::Release() {
  std::string keys;
  keys.swap(held_);
  return keys;
}

}  // namespace quadrell
