// The extensions of xterm that a terminal whose entry says XT takes: the
// questions asked at the start and the modes set after their answers. All
// else the terminal is sent comes from its own entry (terminal_dialect).
#pragma once

#include <string_view>

namespace quadrell {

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
inline constexpr std::string_view kCursorPositionQuestion = "\x1b[6n";
// A hint to a terminal that is too small: 25 rows of 80 columns, please.
inline constexpr std::string_view kResizeRequest = "\x1b[8;25;80t";

}  // namespace quadrell
