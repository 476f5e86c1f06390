/*
 * Joins the dialect's sequences into strings and sends nothing itself.
 */
#include "terminal/notice_bytes.h"

namespace quadrell {

std::string PlainClear(const TerminalDialect& dialect) {
  // Colours come first, since a clear can fill with those in force.
  return dialect.plainAttributes() + dialect.clear();
}

std::string NoticeBytes(const TerminalDialect& dialect, const std::vector<std::string>& rows) {
  std::string bytes = dialect.hideCursor();
  bytes += PlainClear(dialect);
  int row = 1;
  for (const std::string& text : rows) {
    // Each row gets its own move, so no line feed is needed.
    bytes += dialect.MoveTo(Position{row++, 1});
    bytes += text;
  }
  return bytes;
}

}  // namespace quadrell
