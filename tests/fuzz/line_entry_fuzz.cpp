// Random keys at line entries on the memory console: after every key the
// screen must show exactly the text the entry holds (an independent model
// of the editing keys), the cursor must stand at the editing position, and
// every value returned must be what the field rule takes from the line: at
// most 255 characters, and a comma only from inside double quotes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/fatal_stop.h"
#include "console/line_entry.h"
#include "console/memory_console.h"
#include "console/text_screen.h"
#include "tests/support/models/entry_model.h"
#include "tests/support/models/entry_watch.h"
#include "tests/support/models/watched_console.h"

namespace quadrell {
namespace {

using testing::CellPosition;
using testing::EntryWatch;
using testing::WatchedConsole;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "FAILED: %s\n", what.c_str());
  std::abort();
}

// The input, read from the front: four bytes for the place, the colours and
// the prompt of the entries, then the keys. A byte stands for the key of
// that code, so a seed is readable: "12.5\r" types 12.5 and ENTER. Codes
// 128 to 154 are the extended keys; a few codes above introduce what a
// single byte cannot say.
constexpr std::uint8_t kFirstExtended = 128;
constexpr int kExtendedKeys = static_cast<int>(ExtendedKey::kOther);
constexpr std::uint8_t kAnyCode = 0xFC;      // the next byte is a character code
constexpr std::uint8_t kRunAlone = 0xFD;     // count, key: typed one by one
constexpr std::uint8_t kRunTogether = 0xFE;  // count, key: arriving at once
constexpr std::uint8_t kBurst = 0xFF;        // count, then that many keys at once
constexpr std::size_t kMostKeys = 4000;

class FuzzBytes {
 public:
  FuzzBytes(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  bool More() const { return at_ < size_; }
  std::uint8_t Byte() { return at_ < size_ ? bytes_[at_++] : 0; }

  Key NextKey() { return KeyFrom(Byte()); }
  Key KeyFrom(std::uint8_t byte) {
    if (byte == kAnyCode) {
      return Key::Char(Byte());
    }
    if (byte >= kFirstExtended && byte < kFirstExtended + kExtendedKeys) {
      return Key::Extended(static_cast<ExtendedKey>(byte - kFirstExtended + 1));
    }
    return Key::Char(byte);
  }

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void AddKeys(FuzzBytes& input, WatchedConsole& device) {
  std::size_t keys = 0;
  while (input.More() && keys < kMostKeys) {
    const std::uint8_t byte = input.Byte();
    std::vector<Key> burst;
    if (byte == kBurst) {
      const std::size_t count = input.Byte();
      for (std::size_t i = 0; i < count && input.More(); ++i) {
        burst.push_back(input.NextKey());
      }
    } else if (byte == kRunAlone || byte == kRunTogether) {
      const std::size_t count = input.Byte() + 1u;
      const Key key = input.NextKey();
      for (std::size_t i = 0; i < count; ++i) {
        if (byte == kRunTogether) {
          burst.push_back(key);
        } else {
          device.AddBurst({key});
          ++keys;
        }
      }
    } else {
      burst.push_back(input.KeyFrom(byte));
    }
    keys += burst.size();
    device.AddBurst(burst);
  }
}

// Where typing starts: after the prompt, with a full row's pending wrap
// carried out; rows beyond 24 scroll and stay at 24.
CellPosition StartAfterPrompt(int row, int column, std::size_t promptLength) {
  const std::size_t linear = static_cast<std::size_t>(column - 1) + promptLength;
  const int startRow = row + static_cast<int>(linear / kScreenColumns);
  return {startRow > kScrollRegionLastRow ? kScrollRegionLastRow : startRow,
          static_cast<int>(linear % kScreenColumns) + 1};
}

void CheckValue(const std::string& value, const std::string& line) {
  const std::optional<std::string> expected = testing::FieldRuleValue(line);
  if (!expected) {
    Fail("a line the field rule refuses was returned: \"" + line + "\"");
  }
  if (value != *expected) {
    Fail("returned \"" + value + "\" for the line \"" + line + "\", expected \"" + *expected +
         "\"");
  }
  if (value.size() > kMaxEntryLength) {
    Fail("a value longer than 255 characters was returned");
  }
  if (value.find(',') != std::string::npos && line[line.find_first_not_of(' ')] != '"') {
    Fail("a comma outside double quotes was returned");
  }
}

}  // namespace
}  // namespace quadrell

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace quadrell;
  FuzzBytes input(bytes, size);
  WatchedConsole device;
  TextScreen screen(device);
  Console console{device, screen};
  // Something in every cell, so that a stray write shows.
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      device.PutCell(row, column, Cell{static_cast<std::uint8_t>(row * 7 + column), 0x5A});
    }
  }
  // The first entry starts anywhere above row 25; each later one where the
  // one before left the cursor, as the program's entries follow each other.
  const int row = input.Byte() % kScrollRegionLastRow + 1;
  const int column = input.Byte() % kScreenColumns + 1;
  const std::uint8_t colours = input.Byte();
  std::string prompt(input.Byte() % 101, ' ');
  for (std::size_t c = 0; c < prompt.size(); ++c) {
    prompt[c] = static_cast<char>('A' + c % 26);
  }
  AddKeys(input, device);

  EntryWatch watch(device, screen, {prompt});
  std::optional<CellPosition> expectedStart;
  device.OnRead([&](bool entryWait) {
    if (!entryWait) {
      return;
    }
    const std::string problem = watch.AtWait();
    if (!problem.empty()) {
      Fail(problem);
    }
    if (watch.justStarted() && expectedStart) {
      if (watch.start() != *expectedStart) {
        Fail("typing does not start right after the prompt");
      }
      expectedStart.reset();
    }
  });

  screen.SetColours(colours % 32, colours / 32 * 2 + 1);
  screen.PlaceCursor(row, column);
  try {
    for (;;) {
      expectedStart = StartAfterPrompt(screen.row(), screen.column(), prompt.size());
      const std::string value = LineEntry(console, prompt);
      const std::string problem = watch.AtReturn();
      if (!problem.empty()) {
        Fail(problem);
      }
      CheckValue(value, *watch.endedLine());
    }
  } catch (const KeysExhausted&) {
  } catch (const BreakStop&) {
    const std::string problem = watch.AtBreak();
    if (!problem.empty()) {
      Fail(problem);
    }
  }
  return 0;
}
