#include "terminal/terminfo_format.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

namespace quadrell {
namespace {

constexpr int kParameterCount = 9;
constexpr int kStackDepth = 20;
constexpr int kLongestField = 4096;
// Termcap's style takes at most the first two parameters from the stack.
constexpr int kTermcapParameters = 2;

// The printf part of %[[:]flags][width[.precision]][doxXs].
struct Field {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  bool zero = false;
  int width = 0;
  int precision = -1;  // none given
};

// One %-code: what it does, what it names and where the text goes on.
struct Code {
  char op = '\0';        // '\0': nothing to do
  char argument = '\0';  // the %p digit, the %P and %g name, the %' character
  int constant = 0;      // %{nn}
  Field field;           // for d o x X s
  std::size_t end = 0;
};

// The next % from `at`: capabilities are short, and a loop beats a call to
// the library's search at their lengths.
std::size_t FindPercent(std::string_view text, std::size_t at) {
  for (; at < text.size(); ++at) {
    if (text[at] == '%') {
      return at;
    }
  }
  return std::string_view::npos;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits from `at`, the value saturated at `limit`.
int ReadNumber(std::string_view text, std::size_t& at, int limit) {
  int value = 0;
  while (at < text.size() && IsDigit(text[at])) {
    value = std::min(limit, value * 10 + (text[at] - '0'));
    ++at;
  }
  return value;
}

bool IsFieldStart(char c) {
  return c == ':' || c == '#' || c == ' ' || c == '.' || IsDigit(c);
}

bool IsConversion(char c) {
  return c == 'd' || c == 'o' || c == 'x' || c == 'X' || c == 's' || c == 'c';
}

// A formatted conversion from `at` (just past the %). A field that ends in
// something other than a conversion is dropped and that character read as
// the code, as the library does with %9e or %3-.
Code ReadField(std::string_view text, std::size_t at) {
  Code code;
  Field& field = code.field;
  bool flagsMayHaveSign = false;
  if (text[at] == ':') {
    flagsMayHaveSign = true;
    ++at;
  }
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '#') {
      field.alternate = true;
    } else if (c == ' ') {
      field.space = true;
    } else if (c == '0') {
      field.zero = true;
    } else if (c == '-' && flagsMayHaveSign) {
      field.left = true;
    } else if (c == '+' && flagsMayHaveSign) {
      field.plus = true;
    } else {
      break;
    }
    flagsMayHaveSign = true;
  }
  field.width = ReadNumber(text, at, kLongestField);
  if (at < text.size() && text[at] == '.') {
    ++at;
    field.precision = ReadNumber(text, at, kLongestField);
  }
  if (at >= text.size()) {
    code.end = text.size();
    return code;
  }
  code.end = at + 1;
  const char c = text[at];
  // Another field character here (%5#d, %5.5.5d) is malformed: dropped.
  code.op = IsConversion(c) || !IsFieldStart(c) ? c : '\0';
  return code;
}

// The code whose text starts at `at`, just past its %.
Code ReadCode(std::string_view text, std::size_t at) {
  Code code;
  if (at >= text.size()) {
    code.end = text.size();
    return code;
  }
  const char c = text[at];
  if (IsFieldStart(c)) {
    const Code field = ReadField(text, at);
    if (field.op == '\0' || IsConversion(field.op)) {
      return field;
    }
    // The character that ended the field, read as a code of its own.
    return ReadCode(text, field.end - 1);
  }
  code.op = c;
  code.end = at + 1;
  switch (c) {
    case 'p':
    case 'P':
    case 'g':
      if (at + 1 < text.size()) {
        code.argument = text[at + 1];
        code.end = at + 2;
      }
      break;
    case '\'':
      // The character, then its closing quote.
      if (at + 1 < text.size()) {
        code.argument = text[at + 1];
      }
      code.end = std::min(text.size(), at + 3);
      break;
    case '{': {
      std::size_t digits = at + 1;
      std::uint32_t value = 0;
      while (digits < text.size() && IsDigit(text[digits])) {
        value = value * 10 + static_cast<std::uint32_t>(text[digits] - '0');
        ++digits;
      }
      code.constant = static_cast<int>(value);
      code.end = std::min(text.size(), digits + 1);  // past the closing brace
      break;
    }
    default:
      break;
  }
  return code;
}

bool IsBinary(char op) {
  switch (op) {
    case '+':
    case '-':
    case '*':
    case '/':
    case 'm':
    case '&':
    case '|':
    case '^':
    case '=':
    case '>':
    case '<':
    case 'A':
    case 'O':
      return true;
    default:
      return false;
  }
}

// Whether a code counts as taking from the stack, as the library counts
// codes for termcap's style: once each, however many values it takes, and
// %P and %t not at all.
bool CountsAsTaking(const Code& code) {
  switch (code.op) {
    case 'd':
    case 'o':
    case 'x':
    case 'X':
    case 's':
    case 'c':
    case 'l':
    case '!':
    case '~':
      return true;
    default:
      return IsBinary(code.op);
  }
}

// Whether a code counts as pushing: %p0 does too, and %g of any name.
bool CountsAsPushing(const Code& code) {
  return code.op == 'g' || code.op == '\'' || code.op == '{' ||
         (code.op == 'p' && IsDigit(code.argument));
}

bool IsParameter(const Code& code) {
  return code.op == 'p' && code.argument >= '1' && code.argument <= '9';
}

// -1 for text that names its parameters; for termcap's style, how many
// parameters go on the stack before it starts: as many as the library
// counts codes taking from it, less the pushes before the first of those,
// up to two.
int TermcapParameterCount(std::string_view text) {
  int taking = 0;
  int pushedFirst = 0;
  std::size_t at = 0;
  while ((at = FindPercent(text, at)) != std::string_view::npos) {
    const Code code = ReadCode(text, at + 1);
    if (IsParameter(code)) {
      return -1;
    }
    if (CountsAsTaking(code)) {
      ++taking;
    } else if (taking == 0 && CountsAsPushing(code)) {
      ++pushedFirst;
    }
    at = code.end;
  }
  return std::clamp(taking - pushedFirst, 0, kTermcapParameters);
}

// Past the %e (when `toElse`) or %; that ends the part from `at`, at the same
// depth of conditionals.
std::size_t SkipPart(std::string_view text, std::size_t at, bool toElse) {
  int depth = 0;
  while ((at = FindPercent(text, at)) != std::string_view::npos) {
    const Code code = ReadCode(text, at + 1);
    at = code.end;
    if (code.op == '?') {
      ++depth;
    } else if (code.op == ';') {
      if (depth == 0) {
        return at;
      }
      --depth;
    } else if (code.op == 'e' && toElse && depth == 0) {
      return at;
    }
  }
  return text.size();
}

class Stack {
 public:
  void Push(int value) {
    if (depth_ < kStackDepth) {
      values_[depth_++] = value;
    }
  }
  int Pop() {
    if (depth_ == 0) {
      return 0;
    }
    --depth_;
    lowest_ = std::min(lowest_, depth_);
    return values_[depth_];
  }
  // Values at the bottom that were never popped since the start.
  int Untouched() const { return lowest_; }
  void Set(int index, int value) { values_[index] = value; }
  void MarkStart() { lowest_ = depth_; }

 private:
  std::array<int, kStackDepth> values_{};
  int depth_ = 0;
  int lowest_ = 0;
};

int Wrap(std::int64_t value) {
  return static_cast<int>(static_cast<std::uint32_t>(value));
}

int Apply(char op, int x, int y) {
  switch (op) {
    case '+':
      return Wrap(std::int64_t{x} + y);
    case '-':
      return Wrap(std::int64_t{x} - y);
    case '*':
      return Wrap(std::int64_t{x} * y);
    case '/':
      return y == 0 ? 0 : Wrap(std::int64_t{x} / y);
    case 'm':
      return y == 0 ? 0 : Wrap(std::int64_t{x} % y);
    case '&':
      return x & y;
    case '|':
      return x | y;
    case '^':
      return x ^ y;
    case '=':
      return x == y ? 1 : 0;
    case '>':
      return x > y ? 1 : 0;
    case '<':
      return x < y ? 1 : 0;
    case 'A':
      return x != 0 && y != 0 ? 1 : 0;
    case 'O':
      return x != 0 || y != 0 ? 1 : 0;
    default:
      return 0;
  }
}

void AppendPadding(std::string& out, int count, char fill) {
  if (count > 0) {
    out.append(static_cast<std::size_t>(count), fill);
  }
}

// printf's %d %o %x %X of `value` as a 32-bit int.
void AppendNumber(std::string& out, int value, char conversion, const Field& field) {
  const bool negative = conversion == 'd' && value < 0;
  std::uint32_t magnitude = static_cast<std::uint32_t>(value);
  if (negative) {
    magnitude = 0u - magnitude;
  }
  const int base = conversion == 'd' ? 10 : conversion == 'o' ? 8 : 16;
  char digits[16];
  int digitCount = 0;
  if (magnitude != 0 || field.precision != 0) {
    digitCount = static_cast<int>(
        std::to_chars(digits, digits + sizeof digits, magnitude, base).ptr - digits);
  }
  if (conversion == 'X') {
    for (int i = 0; i < digitCount; ++i) {
      if (digits[i] >= 'a') {
        digits[i] = static_cast<char>(digits[i] - 'a' + 'A');
      }
    }
  }
  int zeros = std::max(0, field.precision - digitCount);
  if (conversion == 'o' && field.alternate && zeros == 0 && (digitCount == 0 || digits[0] != '0')) {
    zeros = 1;
  }
  std::string_view prefix;
  if (conversion == 'd') {
    prefix = negative ? "-" : field.plus ? "+" : field.space ? " " : "";
  } else if (field.alternate && magnitude != 0 && conversion != 'o') {
    prefix = conversion == 'x' ? "0x" : "0X";
  }
  int padding = field.width - static_cast<int>(prefix.size()) - zeros - digitCount;
  if (!field.left && field.zero && field.precision < 0) {
    zeros += std::max(0, padding);
    padding = 0;
  }
  if (!field.left) {
    AppendPadding(out, padding, ' ');
  }
  out += prefix;
  AppendPadding(out, zeros, '0');
  out.append(digits, static_cast<std::size_t>(digitCount));
  if (field.left) {
    AppendPadding(out, padding, ' ');
  }
}

// One formatting of a capability: its parameters, its stack and its
// variables as the codes change them.
class Formatting {
 public:
  Formatting(std::string_view text, std::span<const int> parameters, TerminfoVariables& variables,
             std::string& out)
      : text_(text), variables_(variables), out_(out) {
    std::copy_n(parameters.begin(), std::min<std::size_t>(parameters.size(), kParameterCount),
                parameters_.begin());
    termcapCount_ = TermcapParameterCount(text);
    for (int i = termcapCount_ - 1; i >= 0; --i) {
      stack_.Push(parameters_[i]);
    }
    stack_.MarkStart();
  }

  void Run() {
    out_.reserve(out_.size() + text_.size() + 16);
    while (at_ < text_.size()) {
      const std::size_t percent = FindPercent(text_, at_);
      if (percent == std::string_view::npos) {
        out_.append(text_.substr(at_));
        return;
      }
      out_.append(text_.substr(at_, percent - at_));
      const Code code = ReadCode(text_, percent + 1);
      at_ = code.end;
      Do(code);
    }
  }

 private:
  void Do(const Code& code) {
    if (IsBinary(code.op)) {
      const int y = stack_.Pop();
      const int x = stack_.Pop();
      stack_.Push(Apply(code.op, x, y));
      return;
    }
    switch (code.op) {
      case 'p':
        if (IsParameter(code)) {
          stack_.Push(parameters_[code.argument - '1']);
        }
        break;
      case 'P':
      case 'g':
        UseVariable(code);
        break;
      case '\'':
        stack_.Push(static_cast<unsigned char>(code.argument));
        break;
      case '{':
        stack_.Push(code.constant);
        break;
      case 'l':
        // A number's length: parameters are never strings here.
        stack_.Pop();
        stack_.Push(0);
        break;
      case '!':
        stack_.Push(stack_.Pop() == 0 ? 1 : 0);
        break;
      case '~':
        stack_.Push(~stack_.Pop());
        break;
      case 'i':
        Increment();
        break;
      case 't':
        if (stack_.Pop() == 0) {
          at_ = SkipPart(text_, at_, true);
        }
        break;
      case 'e':
        at_ = SkipPart(text_, at_, false);
        break;
      default:
        Print(code);
        break;
    }
  }

  void Print(const Code& code) {
    switch (code.op) {
      case '%':
        out_ += '%';
        break;
      case 'c': {
        // NUL cannot be sent in a capability; 0x80 is what terminals take
        // for it.
        const auto character = static_cast<unsigned char>(stack_.Pop());
        out_ += character == 0 ? '\x80' : static_cast<char>(character);
        break;
      }
      case 's':
        // A number prints as the empty string.
        stack_.Pop();
        AppendPadding(out_, code.field.width, ' ');
        break;
      case 'd':
      case 'o':
      case 'x':
      case 'X':
        AppendNumber(out_, stack_.Pop(), code.op, code.field);
        break;
      default:
        // %? and %; mark conditionals; anything else means nothing.
        break;
    }
  }

  void UseVariable(const Code& code) {
    int* variable = nullptr;
    if (code.argument >= 'a' && code.argument <= 'z') {
      variable = &dynamic_[code.argument - 'a'];
    } else if (code.argument >= 'A' && code.argument <= 'Z') {
      variable = &variables_.values[code.argument - 'A'];
    }
    if (variable == nullptr) {
      return;
    }
    if (code.op == 'P') {
      *variable = stack_.Pop();
    } else {
      stack_.Push(*variable);
    }
  }

  void Increment() {
    if (incremented_) {
      return;
    }
    incremented_ = true;
    parameters_[0] = Wrap(std::int64_t{parameters_[0]} + 1);
    parameters_[1] = Wrap(std::int64_t{parameters_[1]} + 1);
    // Termcap's style: the parameters still on the stack count too.
    const int onStack = std::min(termcapCount_, stack_.Untouched());
    for (int slot = 0; slot < onStack; ++slot) {
      stack_.Set(slot, parameters_[termcapCount_ - 1 - slot]);
    }
  }

  std::string_view text_;
  TerminfoVariables& variables_;
  std::string& out_;
  std::array<int, kParameterCount> parameters_{};
  std::array<int, 26> dynamic_{};
  Stack stack_;
  int termcapCount_ = -1;
  bool incremented_ = false;
  std::size_t at_ = 0;
};

}  // namespace

void AppendTerminfo(std::string& out, std::string_view text, std::span<const int> parameters,
                    TerminfoVariables& variables) {
  Formatting(text, parameters, variables, out).Run();
}

std::string FormatTerminfo(std::string_view text, std::span<const int> parameters,
                           TerminfoVariables& variables) {
  std::string out;
  AppendTerminfo(out, text, parameters, variables);
  return out;
}

std::string FormatTerminfo(std::string_view text, std::span<const int> parameters) {
  TerminfoVariables variables;
  return FormatTerminfo(text, parameters, variables);
}

std::string FormatTerminfo(std::string_view text, std::initializer_list<int> parameters) {
  return FormatTerminfo(text, std::span<const int>(parameters.begin(), parameters.size()));
}

std::string Padded(std::string_view text, const PaddingRules& rules, int linesAffected) {
  constexpr std::int64_t kLongestDelayTenths = 300000;  // 30 seconds
  constexpr std::int64_t kBitsPerCharacter = 9;
  const bool padsNormally =
      !rules.xonXoff && (rules.paddingBaudRate <= 0 || rules.baudRate >= rules.paddingBaudRate);
  const bool padsAtAll = !rules.noPadCharacter && rules.baudRate > 0;
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t mark = text.find("$<", at);
    if (mark == std::string_view::npos) {
      break;
    }
    std::size_t next = mark + 2;
    if (next >= text.size() || !(IsDigit(text[next]) || text[next] == '.') ||
        text.find('>', next) == std::string_view::npos) {
      out.append(text.substr(at, next - at));
      at = next;
      continue;
    }
    out.append(text.substr(at, mark - at));
    std::int64_t tenths = std::int64_t{ReadNumber(text, next, kLongestDelayTenths)} * 10;
    if (next < text.size() && text[next] == '.') {
      ++next;
      if (next < text.size() && IsDigit(text[next])) {
        tenths += text[next] - '0';
      }
      while (next < text.size() && IsDigit(text[next])) {
        ++next;
      }
    }
    bool mandatory = false;
    for (; next < text.size() && (text[next] == '*' || text[next] == '/'); ++next) {
      if (text[next] == '/') {
        mandatory = true;
      } else {
        tenths *= std::max(linesAffected, 0);
      }
      tenths = std::min(tenths, kLongestDelayTenths);
    }
    tenths = std::min(tenths, kLongestDelayTenths);
    at = std::min(text.size(), next + 1);  // past the closing '>'
    if (padsAtAll && (mandatory || padsNormally)) {
      const std::int64_t count = tenths / 10 * rules.baudRate / (kBitsPerCharacter * 1000);
      AppendPadding(out, static_cast<int>(count), rules.padCharacter);
    }
  }
  out.append(text.substr(std::min(at, text.size())));
  return out;
}

namespace {

// Reads `text` as literal characters and %pN%d decimals, %% and %i
// included: `literal(c)` for each character it shows, `decimal(parameter,
// incremented)` for each decimal, which may decline it. False for any other
// code.
template <typename Literal, typename Decimal>
bool ReadDecimalText(std::string_view text, Literal literal, Decimal decimal) {
  bool incremented = false;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] != '%') {
      literal(text[at]);
      ++at;
      continue;
    }
    const std::string_view code = text.substr(at + 1);
    if (code.starts_with('%')) {
      literal('%');
      at += 2;
    } else if (code.starts_with('i')) {
      incremented = true;  // for what comes after it
      at += 2;
    } else if (code.size() >= 4 && code[0] == 'p' && code[1] >= '1' && code[1] <= '9' &&
               code[2] == '%' && code[3] == 'd') {
      const auto parameter = static_cast<std::uint8_t>(code[1] - '1');
      if (!decimal(parameter, incremented && parameter < 2)) {
        return false;
      }
      at += 5;
    } else {
      return false;
    }
  }
  return true;
}

// A parameter as the formatting takes it: 1 more after %i, in 32 bits that
// wrap.
std::int32_t DecimalValue(std::initializer_list<int> parameters, std::size_t parameter,
                          bool incremented) {
  const int given = parameter < parameters.size() ? *(parameters.begin() + parameter) : 0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(given) + (incremented ? 1U : 0U));
}

}  // namespace

std::optional<DecimalLayout> DecimalLayout::Of(std::string_view text) {
  if (text.find("$<") != std::string_view::npos) {
    return std::nullopt;
  }
  DecimalLayout layout;
  const bool read = ReadDecimalText(
      text, [&layout](char) { ++layout.literalLength_; },
      [&layout](std::uint8_t parameter, bool incremented) {
        if (layout.count_ == kMostDecimals) {
          return false;
        }
        layout.decimals_[layout.count_++] = {parameter, incremented};
        return true;
      });
  return read ? std::optional<DecimalLayout>(layout) : std::nullopt;
}

std::string DecimalLayout::Formatted(std::string_view text, std::initializer_list<int> parameters) {
  std::string made;
  made.reserve(text.size() + 8);
  ReadDecimalText(
      text, [&made](char c) { made += c; },
      [&](std::uint8_t parameter, bool incremented) {
        made += std::to_string(DecimalValue(parameters, parameter, incremented));
        return true;
      });
  return made;
}

int DecimalLayout::LengthWith(std::initializer_list<int> parameters) const {
  int length = literalLength_;
  for (std::size_t i = 0; i < count_; ++i) {
    std::int64_t value = DecimalValue(parameters, decimals_[i].parameter, decimals_[i].incremented);
    if (value < 0) {
      ++length;  // the sign
      value = -value;
    }
    do {
      ++length;
      value /= 10;
    } while (value != 0);
  }
  return length;
}

}  // namespace quadrell
