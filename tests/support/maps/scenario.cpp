#include "tests/support/maps/scenario.h"

#include "tests/support/maps/key_script.h"

namespace quadrell::testing {

Scenario::Scenario() = default;

Scenario& Scenario::Keys(std::string_view script) {
  TypeKeys(device_, script);
  return *this;
}

bool Scenario::Run(const std::function<void(Console&)>& procedure) {
  return RunUntilWaiting(console_, procedure);
}

std::string Scenario::Cells(int row, int column, int count) const {
  const std::string glyphs = MapOf(device_).GlyphRow(row);
  // Glyph rows are UTF-8; the cells compared here are plain ASCII.
  return glyphs.substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(count));
}

}  // namespace quadrell::testing
