// The ANSI/xterm control sequences that the screen renderer sends, each in
// its shortest spelling. Every function returns the text to send; its length
// is what the renderer compares when it picks the cheapest way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/render_state.h"

namespace quadrell {

inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
inline constexpr std::string_view kSteadyUnderlineCursor = "\x1b[4 q";
inline constexpr std::string_view kSteadyBlockCursor = "\x1b[2 q";
// The Linux console's cursor sizes: underline, the lower half, its default.
inline constexpr std::string_view kLinuxUnderlineCursor = "\x1b[?2c";
inline constexpr std::string_view kLinuxLowerHalfCursor = "\x1b[?4c";
inline constexpr std::string_view kLinuxDefaultCursor = "\x1b[?0c";
inline constexpr std::string_view kBeginSynchronizedUpdate = "\x1b[?2026h";
inline constexpr std::string_view kEndSynchronizedUpdate = "\x1b[?2026l";
// Whether the terminal knows synchronized output (DECRQM); the answer is a
// TerminalReport of this mode.
inline constexpr int kSynchronizedOutputMode = 2026;
inline constexpr std::string_view kSynchronizedOutputQuestion = "\x1b[?2026$p";
// The progressive keyboard enhancement: asked for, then its first level
// (unambiguous Esc and Ctrl keys, CSI code;modifier u) pushed, and popped
// at the end.
inline constexpr std::string_view kKeyboardQuestion = "\x1b[?u";
inline constexpr std::string_view kUnambiguousKeys = "\x1b[>1u";
inline constexpr std::string_view kPreviousKeys = "\x1b[<u";
// How wide a box glyph is: one is written at the start of row 25 and the
// cursor's place asked for (the answer is a TerminalReport of its column).
inline constexpr std::string_view kGlyphWidthProbePlace = "\x1b[25H";
inline constexpr std::string_view kCursorPositionQuestion = "\x1b[6n";
inline constexpr std::string_view kClearScreen = "\x1b[2J";
inline constexpr std::string_view kEraseToEndOfLine = "\x1b[K";
// Rows 1-24 as the scroll region, and back to the whole screen.
inline constexpr std::string_view kScrollRegionRows1To24 = "\x1b[1;24r";
inline constexpr std::string_view kResetScrollRegion = "\x1b[r";
// What the terminal device sets for the whole run and gives back.
inline constexpr std::string_view kAutowrapOff = "\x1b[?7l";
inline constexpr std::string_view kAutowrapOn = "\x1b[?7h";
inline constexpr std::string_view kPlainColours = "\x1b[0m";
inline constexpr std::string_view kDefaultCursorShape = "\x1b[0 q";
// Plain colours, then the whole screen blank with the cursor at its top.
inline constexpr std::string_view kPlainClear = "\x1b[0m\x1b[H\x1b[2J";
// A hint to a terminal that is too small: 25 rows of 80 columns, please.
inline constexpr std::string_view kResizeRequest = "\x1b[8;25;80t";

// The rows of the size notice from the top-left corner, on a plain clear
// screen with the cursor hidden.
std::string NoticeBytes(const std::vector<std::string>& rows);

// The SGR that turns the colours in force (unknown: nothing assumed) into
// those of `attribute`: only the parts that change, or a reset and all of
// them when that is shorter. Empty when nothing changes.
// Colours as the 16 ANSI colours, as the standard palette's RGB values, as
// 8 colours (the bright foregrounds as bold, or as their dark halves where
// the terminal has no bold), or without colours: the screen's cyan and the
// other light backgrounds (green, brown) in reverse video, blue, red and
// magenta underlined, grey and black plain; a bright foreground bold. So
// fields and bars (blue) stay apart from panels (grey) and from the
// screen's background (cyan).
enum class ColourDepth : std::uint8_t {
  kAnsi16,
  kTrueColour,
  kAnsi8,
  kAnsi8WithoutBold,
  kMonochrome,
};
std::string AttributeChange(std::optional<std::uint8_t> current, std::uint8_t attribute,
                            ColourDepth depth = ColourDepth::kAnsi16);

// CUP to an absolute position.
std::string CursorPosition(Position to);
// The same into `out` (room for kMaxCursorPositionBytes), without the
// formatting functions a signal handler must not call; returns its length.
inline constexpr std::size_t kMaxCursorPositionBytes = 8;
std::size_t FormatCursorPosition(int row, int column, char* out) noexcept;
// The shortest way from `from` (unknown: only an absolute move will do) to
// `to` without writing cells: CUP, CHA, CR, BS, LF and the relative moves.
// Relies on the whole screen being the scroll region and autowrap being
// off, so LF never scrolls above row 25 and BS never wraps.
std::string CursorMove(std::optional<Position> from, Position to);

// The lengths of the two above without building them, for comparing costs.
int AttributeChangeLength(std::optional<std::uint8_t> current, std::uint8_t attribute,
                          ColourDepth depth = ColourDepth::kAnsi16);
int CursorMoveLength(std::optional<Position> from, Position to);

// ECH: `count` cells from the cursor become blanks in the current colours;
// the cursor stays.
std::string EraseCharacters(int count);
// SU within the region.
std::string ScrollUp(int count);
// REP: the glyph just written `count` times more.
std::string Repeat(int count);
int RepeatLength(int count);

}  // namespace quadrell
