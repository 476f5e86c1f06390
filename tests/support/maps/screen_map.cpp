/*
 * Turns screens into comparable pictures and back: a cell grid becomes rows of glyphs plus rows of
 * colour letters, map text is parsed into the same structure, and two such maps are compared cell
 * by cell. Expectations normally come through LoadMap and ParseMap, actual screens through MapOf,
 * and both meet in SameScreen. Glyphs are held as code points, one per cell, so that an index is a
 * column; UTF-8 appears just at the edges, in map text and reports.
 */
#include "tests/support/maps/screen_map.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/cp437.h"
#include "console/utf8.h"

namespace quadrell::testing {
namespace {

// Searched in both directions, so letters and values must each stay unique. '?' and '*' are left
// out on purpose of lookup: AttributeOfLetter gives nullopt for them.
constexpr std::pair<char, std::uint8_t> kLegend[] = {
    {'k', 0x30}, {'c', 0x31}, {'B', 0x1F}, {'Y', 0x1E},
    {'g', 0x70}, {'s', 0x00}, {'w', 0x07}, {'W', 0x7F},
};

// Expects well-formed UTF-8. The lead byte gives the length and the top bits, and each further
// byte adds six bits: E2 94 80 gives 0x2, then 0x94, then 0x2500.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = length == 1   ? lead
                  : length == 2 ? lead & 0x1F
                  : length == 3 ? lead & 0x0F
                                : lead & 0x07;
    // The size check keeps a character cut off at the end of the text from being read past it.
    for (int k = 1; k < length && i + k < text.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    out += cp;
    i += length;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (const char32_t codePoint : text) {
    AppendUtf8(out, codePoint);
  }
  return out;
}

// Row and column count from 0 here. The wildcard works on the expected side alone, so swapping the
// arguments changes the result.
bool CellMatches(const ScreenMap& expected, const ScreenMap& actual, int row, int column) {
  const char wanted = expected.colours[row][column];
  return expected.glyphs[row][column] == actual.glyphs[row][column] &&
         (wanted == '*' || wanted == actual.colours[row][column]);
}

}  // namespace

char ColourLetter(std::uint8_t attribute) {
  for (const auto& [letter, value] : kLegend) {
    if (value == attribute) {
      return letter;
    }
  }
  return '?';
}

std::optional<std::uint8_t> AttributeOfLetter(char letter) {
  for (const auto& [key, value] : kLegend) {
    if (key == letter) {
      return value;
    }
  }
  return std::nullopt;
}

// Row 1 is glyphs[0]. The result is UTF-8, so a byte offset equals a column offset just while the
// row is plain ASCII.
std::string ScreenMap::GlyphRow(int row) const {
  return EncodeUtf8(glyphs[row - 1]);
}

ScreenMap MapOfCells(const CellGrid& cells) {
  ScreenMap map;
  for (int row = 0; row < kScreenRows; ++row) {
    for (const Cell& cell : cells[row]) {
      map.glyphs[row] += Cp437ToUnicode(cell.code);
      map.colours[row] += ColourLetter(cell.attribute);
    }
  }
  return map;
}

ScreenMap MapOf(const MemoryConsole& console, bool withCursor) {
  ScreenMap map = MapOfCells(console.cells());
  if (withCursor) {
    map.cursor = std::pair{console.cursorRow(), console.cursorColumn()};
  }
  return map;
}

ScreenMap ParseMap(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string line;
  // Blank lines are skipped too. If the text ends without the heading, the loop stops and the
  // first glyph row below fails to read, which raises the error there.
  while (std::getline(in, line) && line != "glyphs:") {
    if (!line.empty() && line[0] != '#') {
      throw std::invalid_argument("screen map: expected 'glyphs:' but found: " + line);
    }
  }
  ScreenMap map;
  for (int row = 0; row < kScreenRows; ++row) {
    if (!std::getline(in, line)) {
      throw std::invalid_argument("screen map: fewer than 25 glyph rows");
    }
    std::u32string glyphs = DecodeUtf8(line);
    // Measured after decoding, so the limit counts glyphs and not bytes: 80 line-drawing
    // characters take 240 bytes and still fit.
    if (glyphs.size() > kScreenColumns) {
      throw std::invalid_argument("screen map: glyph row over 80 cells: " + line);
    }
    glyphs.resize(kScreenColumns, U' ');
    map.glyphs[row] = glyphs;
  }
  if (!std::getline(in, line) || (line != "colours:" && line != "renditions:")) {
    throw std::invalid_argument("screen map: expected 'colours:' after 25 glyph rows");
  }
  map.renditions = line == "renditions:";
  for (int row = 0; row < kScreenRows; ++row) {
    // Colour rows are not padded as glyph rows are, because a missing letter has no natural
    // default. The letters themselves are not checked against a legend.
    if (!std::getline(in, line) || line.size() != kScreenColumns) {
      throw std::invalid_argument("screen map: colour row " + std::to_string(row + 1) +
                                  " is not 80 letters");
    }
    map.colours[row] = line;
  }
  // Lines that do not give both cursor numbers are passed over, and a later cursor line replaces
  // an earlier one.
  while (std::getline(in, line)) {
    int row = 0;
    int column = 0;
    if (std::sscanf(line.c_str(), "cursor: %d %d", &row, &column) == 2) {
      map.cursor = std::pair{row, column};
    }
  }
  return map;
}

ScreenMap LoadMap(const std::string& name) {
  const std::string path = std::string(QUADRELL_SCREEN_MAPS) + "/" + name;
  std::ifstream file(path);
  if (!file) {
    throw std::runtime_error("cannot open screen map " + path);
  }
  std::stringstream content;
  content << file.rdbuf();
  return ParseMap(content.str());
}

// Writes the form ParseMap reads, so a map with full rows survives the round trip; comment lines
// of a source file do not.
std::string FormatMap(const ScreenMap& map) {
  std::string out = "glyphs:\n";
  for (const auto& row : map.glyphs) {
    out += EncodeUtf8(row) + "\n";
  }
  out += map.renditions ? "renditions:\n" : "colours:\n";
  for (const auto& row : map.colours) {
    out += row + "\n";
  }
  if (map.cursor) {
    out += "cursor: " + std::to_string(map.cursor->first) + " " +
           std::to_string(map.cursor->second) + "\n";
  }
  return out;
}

::testing::AssertionResult SameScreen(const ScreenMap& expected, const ScreenMap& actual) {
  bool same = true;
  std::string report =
      "expected (left) and actual (right); '>' marks a differing row, '^' a cell\n";
  // One set of marks serves both halves of the report, so a cell that differs in colour alone is
  // marked under the glyphs as well.
  std::string cellMarks[kScreenRows];
  for (int row = 0; row < kScreenRows; ++row) {
    cellMarks[row].assign(kScreenColumns, ' ');
    for (int column = 0; column < kScreenColumns; ++column) {
      if (!CellMatches(expected, actual, row, column)) {
        cellMarks[row][column] = '^';
        same = false;
      }
    }
  }
  const auto addRows = [&](auto rowsOf) {
    for (int row = 0; row < kScreenRows; ++row) {
      const bool differs = cellMarks[row].find('^') != std::string::npos;
      char number[8];
      std::snprintf(number, sizeof number, "%2d", row + 1);
      report += std::string(differs ? ">" : " ") + number + " |" + rowsOf(expected, row) + "| |" +
                rowsOf(actual, row) + "|\n";
      if (differs) {
        report += "    " + cellMarks[row] + "   " + cellMarks[row] + "\n";
      }
    }
  };
  addRows([](const ScreenMap& map, int row) { return EncodeUtf8(map.glyphs[row]); });
  report += "colours:\n";
  addRows([](const ScreenMap& map, int row) { return map.colours[row]; });
  // An actual map without a cursor counts as different here, while an expectation without one
  // skips the check.
  if (expected.cursor && expected.cursor != actual.cursor) {
    same = false;
    const auto show = [](const std::optional<std::pair<int, int>>& cursor) {
      return cursor ? std::to_string(cursor->first) + "," + std::to_string(cursor->second)
                    : std::string("none");
    };
    report +=
        "cursor: expected " + show(expected.cursor) + ", actual " + show(actual.cursor) + "\n";
  }
  if (same) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << report;
}

}  // namespace quadrell::testing
