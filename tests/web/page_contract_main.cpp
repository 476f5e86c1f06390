// Writes the device contract's table as JSON, for the page's tests in
// chromium to play: each row's start, its steps (a map's glyphs read from
// tests/screens/ in place of its name) and what it expects at the end.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/contract/contract.h"

namespace quadrell::testing {
namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, a byte such as 0xC3 is negative and would pass for a control character
    // below, hence the cast.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string KindName(ContractStep::Kind kind) {
  using Kind = ContractStep::Kind;
  switch (kind) {
    case Kind::kType:
      return "type";
    case Kind::kPaste:
      return "paste";
    case Kind::kResize:
      return "resize";
    case Kind::kSignal:
      return "signal";
    case Kind::kClose:
      return "close";
    case Kind::kSettle:
      return "settle";
    case Kind::kExpectRunning:
      return "expectRunning";
    case Kind::kExpectScreen:
      return "expectScreen";
    case Kind::kExpectMap:
      return "expectMap";
  }
  return "unknown";
}

// Each step has the same five fields whatever its kind, so the reader picks those that matter by
// "kind"; only a map step adds "glyphs".
std::string StepJson(const ContractStep& step) {
  std::string out = "{\"kind\":" + Quoted(KindName(step.kind)) + ",\"text\":" + Quoted(step.text) +
                    ",\"columns\":" + std::to_string(step.size.columns) +
                    ",\"rows\":" + std::to_string(step.size.rows) +
                    ",\"signal\":" + std::to_string(step.signal);
  if (step.kind == ContractStep::Kind::kExpectMap) {
    const ScreenMap map = LoadMap(step.text);
    out += ",\"glyphs\":[";
    // Screen rows count from 1, so row 1 is the one without a comma before it.
    for (int row = 1; row <= kScreenRows; ++row) {
      out += (row > 1 ? "," : "") + Quoted(map.GlyphRow(row));
    }
    out += "]";
  }
  return out + "}";
}

// An expectation the row leaves open becomes null, which keeps it apart from a real value such as
// 0 bells or an empty line.
template <typename T>
std::string OrNull(const std::optional<T>& value) {
  if (!value) {
    return "null";
  }
  // The branch must be chosen at compile time: std::to_string takes no string, so an ordinary if
  // would not compile for one.
  if constexpr (std::is_same_v<T, std::string>) {
    return Quoted(*value);
  } else {
    return std::to_string(*value);
  }
}

std::string RowJson(const ContractRow& row) {
  std::string out = "{\"name\":" + Quoted(row.name) +
                    ",\"start\":{\"columns\":" + std::to_string(row.start.size.columns) +
                    ",\"rows\":" + std::to_string(row.start.size.rows) +
                    ",\"pipedKeys\":" + Quoted(row.start.pipedKeys) +
                    ",\"outputToFile\":" + (row.start.outputToFile ? "true" : "false") +
                    "},\"steps\":[";
  // JSON allows no comma after the last element, so each step but the first brings its own in
  // front.
  bool first = true;
  for (const ContractStep& step : row.steps) {
    out += (first ? "" : ",") + StepJson(step);
    first = false;
  }
  out += "],\"status\":" + std::to_string(row.status) + ",\"errorLine\":" + OrNull(row.errorLine) +
         ",\"bells\":" + OrNull(row.bells) +
         ",\"errorLineAtColumnOne\":" + (row.errorLineAtColumnOne ? "true" : "false") +
         ",\"sizeKept\":" + (row.sizeKept ? "true" : "false") +
         ",\"needsSignals\":" + (row.needsSignals ? "true" : "false") + "}";
  return out;
}

}  // namespace
}  // namespace quadrell::testing

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " FILE.json\n";
    return 2;
  }
  std::ofstream file(argv[1]);
  file << "[\n";
  bool first = true;
  for (const quadrell::testing::ContractRow& row : quadrell::testing::ContractTable()) {
    file << (first ? "" : ",\n") << quadrell::testing::RowJson(row);
    first = false;
  }
  file << "\n]\n";
  // If the file cannot be opened the stream stays failed, the writes above do nothing, and the
  // exit status is 1.
  return file ? 0 : 1;
}
