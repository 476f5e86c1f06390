// What a terminal can do, made once at start from what its terminfo entry
// and the locale say (read elsewhere; this only weighs them). The renderer,
// the key decoder and the console consult it and never ask anything else.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console_device.h"
#include "terminal/glyph_set.h"
#include "terminal/terminal_dialect.h"
#include "terminal/terminfo_entry.h"

namespace quadrell {

// The terminfo capabilities read, by their terminfo names (the reader has
// its own table of them, checked against these over the whole database).
inline constexpr std::string_view kTerminfoFlags[] = {"am", "xenl", "bce", "msgr", "xon", "npc",
                                                      "Tc", "RGB",  "XT",  "hc",   "gn"};
inline constexpr std::string_view kTerminfoStrings[] = {
    // moves
    "cup", "hpa", "vpa", "home", "cr", "cuf", "cub", "cud", "cuu", "cuf1", "cub1", "cud1", "cuu1",
    // colours and renditions
    "sgr0", "sgr", "setaf", "setab", "setf", "setb", "bold", "blink", "rev", "smul",
    // erases, repeats, scrolls, inserts
    "clear", "el", "ech", "rep", "csr", "indn", "ind", "smir", "rmir", "ich1", "ich", "ip",
    // the cursor and the modes
    "civis", "cnorm", "cvvis", "Ss", "Se", "rmam", "smam", "smkx", "rmkx", "bel", "flash", "pad",
    "Sync",
    // line drawing
    "acsc", "smacs", "rmacs", "enacs",
    // keys
    "kich1", "kdch1", "khome", "kend", "kcub1", "kcuf1", "kcuu1", "kcud1", "kf1", "kf2", "kf3",
    "kf4", "kf5", "kf6", "kf7", "kf8", "kf9", "kf10", "kf11", "kf12", "kIC", "kDC", "kHOM", "kEND",
    "kLFT", "kRIT", "kLFT5", "kRIT5", "kHOM5", "kEND5", "kDC5", "kIC5", "knp", "kNXT5"};
inline constexpr std::string_view kTerminfoNumbers[] = {"colors", "ncv", "pb"};

// What besides terminfo describes the terminal.
struct TerminalEnvironment {
  std::string term;       // TERM, as given
  std::string colorTerm;  // COLORTERM
  std::string codeset;    // nl_langinfo(CODESET) in the user's locale
  int baudRate = 38400;   // the terminal's output speed, for padding
};

// A key string of the terminal's own and the key it stands for.
struct KeyString {
  std::string bytes;
  Key key;
};

struct TerminalCapabilities {
  // By default a UTF-8 xterm's words.
  TerminalCapabilities() = default;
  explicit TerminalCapabilities(TerminalDialect words) : dialect(std::move(words)) {}

  // The entry's words for everything drawn.
  TerminalDialect dialect;
  // Where the entry has Sync, or once the terminal has said that it knows
  // mode 2026.
  bool synchronizedOutput = true;
  // Whether start-up questions (cursor shape, modes, keyboard, glyph
  // widths) may be sent: only where the entry says the terminal takes
  // xterm's extensions (XT).
  bool answersQuestions = true;
  std::string keypadOn;
  std::string keypadOff;
  std::vector<KeyString> keys;
  GlyphSet glyphs;
  // The terminal's line-drawing set, for box glyphs that turn out to take
  // two cells as UTF-8.
  LineDrawing lineDrawing;
};

// Why the screens cannot be drawn on a terminal with this entry.
enum class Refusal : std::uint8_t {
  kNone,
  kHardCopy,         // hc: it prints on paper
  kGeneric,          // gn: a generic line type, not a real terminal
  kNoCursorPlacing,  // no cup, nor hpa and vpa, nor home with moves down and right
};
Refusal RefusalOf(const TerminfoEntry& entry);
// What the entry lacks, for the line that says why; empty for kNone.
std::string_view RefusalReason(Refusal refusal);
// `text` from the environment in double quotes for a message: control and
// non-ASCII bytes, the quote and the backslash escaped, so that nothing of
// it can act on the terminal that shows the message, and cut after
// `maxBytes` with "..." after the quote.
std::string QuotedForMessage(std::string_view text, std::size_t maxBytes = 64);
// The capabilities of a terminal whose entry and environment these are.
// Synchronized output is on from the start where the entry has Sync, and
// otherwise off until the terminal answers for it.
TerminalCapabilities CapabilitiesOf(const TerminfoEntry& entry,
                                    const TerminalEnvironment& environment);
// The name to look up for TERM when it has no entry of its own: an unknown
// xterm variant is taken as xterm. Empty when there is none to try.
std::string FallbackTerminalName(std::string_view term);

}  // namespace quadrell
