// The parts of real terminfo entries that the program reads, copied from
// ncurses 6.4's database (infocmp -1 -x), so that tests do not depend on
// what the machine has installed.
#pragma once

#include "terminal/terminal_capabilities.h"

namespace quadrell::testing {

inline TerminfoEntry XtermEntry() {
  return TerminfoEntry{
      {"bce", "XT"},
      {{"cup", "\x1b[%i%p1%d;%p2%dH"},
       {"csr", "\x1b[%i%p1%d;%p2%dr"},
       {"indn", "\x1b[%p1%dS"},
       {"ech", "\x1b[%p1%dX"},
       {"rep", "%p1%c\x1b[%p2%{1}%-%db"},
       {"Ss", "\x1b[%p1%d q"},
       {"smkx", "\x1b[?1h\x1b="},
       {"rmkx", "\x1b[?1l\x1b>"},
       {"smacs", "\x1b(0"},
       {"rmacs", "\x1b(B"},
       {"acsc", "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~"},
       {"kich1", "\x1b[2~"},
       {"kdch1", "\x1b[3~"},
       {"khome", "\x1bOH"},
       {"kend", "\x1bOF"},
       {"kcub1", "\x1bOD"},
       {"kcuf1", "\x1bOC"},
       {"kf1", "\x1bOP"},
       {"kLFT5", "\x1b[1;5D"},
       {"kEND5", "\x1b[1;5F"}},
      {{"colors", 256}},
  };
}

// GNU screen: no background colour erase, no ECH, no REP.
inline TerminfoEntry ScreenEntry() {
  return TerminfoEntry{
      {},
      {{"cup", "\x1b[%i%p1%d;%p2%dH"},
       {"bold", "\x1b[1m"},
       {"csr", "\x1b[%i%p1%d;%p2%dr"},
       {"indn", "\x1b[%p1%dS"},
       {"smkx", "\x1b[?1h\x1b="},
       {"rmkx", "\x1b[?1l\x1b>"},
       {"smacs", "\x0e"},
       {"rmacs", "\x0f"},
       {"acsc", "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~"},
       {"kich1", "\x1b[2~"},
       {"kdch1", "\x1b[3~"},
       {"khome", "\x1b[1~"},
       {"kend", "\x1b[4~"}},
      {{"colors", 8}},
  };
}

// The Linux console: no indn (no SU), no keypad strings, its own F1-F5.
inline TerminfoEntry LinuxEntry() {
  return TerminfoEntry{
      {"bce"},
      {{"cup", "\x1b[%i%p1%d;%p2%dH"},
       {"bold", "\x1b[1m"},
       {"csr", "\x1b[%i%p1%d;%p2%dr"},
       {"ech", "\x1b[%p1%dX"},
       {"smacs", "\x0e"},
       {"rmacs", "\x0f"},
       {"acsc", "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~"},
       {"kich1", "\x1b[2~"},
       {"kdch1", "\x1b[3~"},
       {"khome", "\x1b[1~"},
       {"kend", "\x1b[4~"},
       {"kcub1", "\x1b[D"},
       {"kcuf1", "\x1b[C"},
       {"kf1", "\x1b[[A"},
       {"kf5", "\x1b[[E"},
       {"kf6", "\x1b[17~"},
       {"kf12", "\x1b[24~"}},
      {{"colors", 8}},
  };
}

// st: the editing keys arrive as these only in keypad mode.
inline TerminfoEntry StEntry() {
  return TerminfoEntry{
      {"bce", "XT"},
      {{"cup", "\x1b[%i%p1%d;%p2%dH"},
       {"csr", "\x1b[%i%p1%d;%p2%dr"},
       {"indn", "\x1b[%p1%dS"},
       {"ech", "\x1b[%p1%dX"},
       {"Ss", "\x1b[%p1%d q"},
       {"smkx", "\x1b[?1h\x1b="},
       {"rmkx", "\x1b[?1l\x1b>"},
       {"kich1", "\x1b[2~"},
       {"kdch1", "\x1b[3~"},
       {"khome", "\x1b[1~"},
       {"kend", "\x1b[4~"},
       {"kcub1", "\x1bOD"},
       {"kcuf1", "\x1bOC"},
       {"kf1", "\x1bOP"},
       {"kf5", "\x1b[15~"},
       {"kIC", "\x1b[2;2~"},
       {"kDC", "\x1b[3;2~"},
       {"kLFT5", "\x1b[1;5D"},
       {"kRIT5", "\x1b[1;5C"},
       {"kNXT5", "\x1b[6;5~"}},
      {{"colors", 256}},
  };
}

}  // namespace quadrell::testing
