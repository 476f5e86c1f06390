// Terminfo string capabilities made into the bytes a terminal is sent: the
// parameters put in by the %-language of parameterized strings, and the
// $<..> delays turned into pad characters. Pure, so that every byte can come
// from the terminal's own entry without the terminfo library.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quadrell {

// The capability `text` with its parameters put in: the whole %-language of
// terminfo (%p1-%p9, %d %o %x %X %s %c with flags/width/precision like %2d %02d %:-3d,
// %i, %%, %'c', %{nn}, %l, %+ %- %* %/ %m, %& %| %^, %= %> %<, %A %O %!, %~,
// %P[a-z] %g[a-z] and %P[A-Z] %g[A-Z] variables, %? %t %e %; conditionals including
// else-if chains). Padding markers $<..> are left in place, untouched.
// Malformed text gives what a careful reading gives (never UB, never a crash).
//
// Read as the terminfo library reads it where the manual leaves room:
// - Values are 32-bit and wrap; x/0 and x%0 are 0. The stack holds 20
//   values (pushing onto a full one loses the value) and an empty one pops 0.
// - Parameters are numbers, so %s prints an empty string (padded to its
//   width) and %l pushes 0. %c sends 0x80 for a character of 0, which
//   terminals take as NUL; a width given to %c is ignored.
// - %i adds 1 to the first two parameters, once however often it appears.
// - Missing parameters are 0; %p0, %p with a letter and unknown %-codes
//   send nothing.
// - %'c' and %{nn} take the character after the constant as its closing
//   mark, whatever it is.
// - Text with no %p1-%p9 is termcap's style, where the codes take the
//   parameters from the stack: p1 on top, then p2, as many of the two as
//   the library's count says (the codes that take from the stack, each
//   once and leaving out %P and %t, less the pushes before the first).
// - A - or + directly after % is an operator; after : or another flag it is
//   a flag. A width or precision larger than 4096 is taken as 4096.
// - The lower-case variables start at 0 on every call; the upper-case ones
//   are the terminal's (see TerminfoVariables).
std::string FormatTerminfo(std::string_view text, std::span<const int> parameters);
// Convenience: FormatTerminfo(text, {a, b, ...}).
std::string FormatTerminfo(std::string_view text, std::initializer_list<int> parameters);

// The upper-case variables %PA..%PZ, which an entry's capabilities share
// from one formatting to the next (a colour change may read what the last
// attribute change stored). One per terminal, starting at 0.
struct TerminfoVariables {
  std::array<int, 26> values{};
};
// The same, reading and storing the upper-case variables in `variables`.
std::string FormatTerminfo(std::string_view text, std::span<const int> parameters,
                           TerminfoVariables& variables);
// The same, appended to `out`: no allocation once `out` has room.
void AppendTerminfo(std::string& out, std::string_view text, std::span<const int> parameters,
                    TerminfoVariables& variables);

// How long a capability comes out without formatting it, where it is
// literal text and decimal parameters alone (%pN%d, %i, %%) with no delay,
// as nearly every entry's moves are: "\E[%i%p1%d;%p2%dH" is 4 characters
// and the digits of the row and the column, each plus 1. The renderer weighs
// every cell's address on a first frame; this spares it the formatting.
class DecimalLayout {
 public:
  // The layout of `text`; none for anything else than the above.
  static std::optional<DecimalLayout> Of(std::string_view text);
  // The length FormatTerminfo(text, parameters) has.
  int LengthWith(std::initializer_list<int> parameters) const;
  // What FormatTerminfo(text, parameters) makes, for the `text` this is
  // the layout of.
  static std::string Formatted(std::string_view text, std::initializer_list<int> parameters);

 private:
  // One %pN%d: which parameter (0-based), and whether %i came before it.
  struct Decimal {
    std::uint8_t parameter = 0;
    bool incremented = false;
  };
  static constexpr std::size_t kMostDecimals = 4;
  int literalLength_ = 0;
  std::array<Decimal, kMostDecimals> decimals_{};
  std::size_t count_ = 0;
};

// How a terminal wants its padding: from the entry's xon flag, pb# (padding
// baud rate), pad (pad character, absent = NUL), npc flag, and the line's speed.
struct PaddingRules {
  bool xonXoff = false;         // xon: padding only where mandatory ('/')
  int paddingBaudRate = 0;      // pb#: no padding below this speed (0: always)
  int baudRate = 38400;         // the line's output speed
  char padCharacter = '\0';     // pad
  bool noPadCharacter = false;  // npc: padding cannot be sent as characters
};
// `text` with each $<n[.m][*][/]> replaced by the pad characters its delay
// takes at the line's speed, or by nothing where the rules say no padding is
// needed (xon without '/', speed below pb# without '/', npc). As the library
// counts: the delay in tenths of a millisecond (digits past the first
// decimal ignored), times `linesAffected` for each '*', cut to whole
// milliseconds, and a character for every 9 bits the line sends meanwhile
// (delay_ms * baud / 9000, rounded down). Delays past 30 seconds are taken
// as 30 seconds. A $< that is not followed by a digit or '.', or that has
// no '>' after it, is text; the character after the delay's number and
// suffixes is taken as its '>', whatever it is.
std::string Padded(std::string_view text, const PaddingRules& rules, int linesAffected = 1);

}  // namespace quadrell
