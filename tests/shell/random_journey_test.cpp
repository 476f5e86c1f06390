// A long random journey through the whole program on the memory console:
// the title screen, then the main loop with the real option table, driven
// by a seeded stream of keys biased toward real use. At every wait for a
// key the screen must be one the program can show (its bars, the complete
// menu, the echo of what was typed) and the program must go where the
// rules send it. A fatal stop or a break ends a run; its ending is checked
// and the program starts again, until the keys are used up. Memory in use
// must stay flat over the journey.
//
// QUADRELL_JOURNEY_SEED replays a journey; QUADRELL_JOURNEY_KEYS sets its
// length (a few thousand keys unless told).
#include <malloc.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/number_parse.h"
#include "console/run_endings.h"
#include "console/text_screen.h"
#include "shell/program.h"
#include "tests/support/maps/screen_map.h"
#include "tests/support/models/entry_model.h"
#include "tests/support/models/entry_watch.h"
#include "tests/support/models/program_screens.h"
#include "tests/support/models/watched_console.h"

namespace quadrell {
namespace {

using testing::CellPosition;
using testing::EntryKind;
using testing::EntryPlace;
using testing::EntryWatch;
using testing::ScreenKind;
using testing::WatchedConsole;

constexpr std::size_t kDefaultKeys = 3000;
constexpr std::size_t kMemorySampleEvery = 10000;
// Sampled at the same moment of every run, memory in use wobbles by a few
// kilobytes with the allocator's caches (none at all with glibc's tcache
// off, as the long run has it); a leak per run passes this soon.
constexpr long kMemoryTolerance = 16 * 1024;

class JourneyFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the program must go after a line: the next entry, the end, or a
// fatal stop with its message. A product formed after an accepted value
// may also end the run with "Overflow".
struct Expectation {
  std::optional<EntryPlace> next{};
  int bells = 0;  // rung by the program before the next entry
  bool exit = false;
  std::optional<std::string> fatal{};
  bool mayOverflow = false;
};

bool StartsWithLetter(const std::string& text, char upper) {
  return !text.empty() && (text[0] == upper || text[0] == upper - 'A' + 'a');
}

class Journey {
 public:
  Journey(std::uint64_t seed, std::size_t keys) : seed_(seed), budget_(keys) {}

  // Runs the program over and over until the keys are used up; throws
  // JourneyFailure with what went wrong.
  void Go() {
    for (run_ = 0; keysTyped_ < budget_; ++run_) {
      std::seed_seq seeds{static_cast<std::uint32_t>(seed_),
                          static_cast<std::uint32_t>(seed_ >> 32),
                          static_cast<std::uint32_t>(run_)};
      random_.seed(seeds);
      RunProgram();
    }
  }

  std::string Summary() const {
    return std::to_string(keysTyped_) + " keys, " + std::to_string(run_) + " runs (" +
           std::to_string(exits_) + " ended with option 8, " + std::to_string(fatalStops_) +
           " fatal stops, " + std::to_string(breaks_) + " breaks); memory in use " +
           (memorySamples_.empty() ? std::string("not sampled")
                                   : "from " + std::to_string(memorySamples_.front()) + " to " +
                                         std::to_string(memorySamples_.back()) +
                                         " bytes, at most " + std::to_string(MostMemory()));
  }
  long MemoryGrowth() const {
    return memorySamples_.empty() ? 0 : MostMemory() - memorySamples_.front();
  }

 private:
  long MostMemory() const {
    long most = 0;
    for (const long sample : memorySamples_) {
      most = std::max(most, sample);
    }
    return most;
  }

  void RunProgram() {
    WatchedConsole device;
    TextScreen screen(device);
    Console console{device, screen};
    EntryWatch watch(device, screen, testing::ProgramPrompts());
    device_ = &device;
    screen_ = &screen;
    watch_ = &watch;
    expectation_ = Expectation{EntryPlace{EntryKind::kTitle}};
    place_.reset();
    ending_.reset();
    device.OnRead([this](bool entryWait) { entryWait ? AtEntryWait() : AtOtherRead(); });
    try {
      const int status = quadrell::RunProgram(console);
      AfterLastLine(false);
      CheckExit(status);
    } catch (const KeysExhausted&) {
      // The journey's keys are used up.
    } catch (const FatalStop& stop) {
      AfterLastLine(true);
      const bool expected = expectation_.fatal == stop.message() ||
                            (expectation_.mayOverflow && stop.message() == kOverflow);
      if (!expected) {
        Fail(std::string("an unexpected fatal stop: ") + stop.what());
      }
      ++fatalStops_;
      ending_ = stop.what();
      watch.Forget();
      Check(EndAfterFatalStop(console, stop) == kFatalStopStatus, "the fatal stop's status");
      watch.Forget();
    } catch (const BreakStop&) {
      ++breaks_;
      Check(watch.AtBreak());
      ending_ = "*Break*";
      Check(EndAfterBreak(console) == kBreakStatus, "the break's status");
      watch.Forget();
    }
  }

  // The run ended right after an entry returned: its line decides what
  // the ending must be.
  void AfterLastLine(bool echoKept) {
    Check(watch_->AtReturn(echoKept));
    AfterLine(*watch_->endedLine());
  }

  [[noreturn]] void Fail(const std::string& what) const {
    std::string where = place_ ? testing::Describe(*place_) : "no entry yet";
    throw JourneyFailure(what + "\nseed " + std::to_string(seed_) + ", run " +
                         std::to_string(run_) + ", after " + std::to_string(keysTyped_) +
                         " keys, at the " + where + "\n" +
                         testing::FormatMap(testing::MapOf(device_->memory(), true)));
  }
  void Check(const std::string& problem) const {
    if (!problem.empty()) {
      Fail(problem);
    }
  }
  void Check(bool good, const char* what) const {
    if (!good) {
      Fail(std::string("wrong: ") + what);
    }
  }

  void CheckExit(int status) {
    Check(status == 0, "the exit status of option 8");
    Check(expectation_.exit, "the program ended without option 8");
    const MemoryConsole& memory = device_->memory();
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        Check(memory.At(row, column) == Cell{' ', 0x1F}, "the blank blue screen of option 8");
      }
    }
    Check(screen_->row() == 1 && screen_->column() == 1, "the cursor at (1, 1) after option 8");
    ++exits_;
  }

  // Reads that are not the wait of an entry: keys of a burst gathered into
  // a group, or the one key the ending of a fatal stop or a break waits for.
  void AtOtherRead() {
    if (device_->HasKeys()) {
      return;
    }
    Check(ending_.has_value(), "the keyboard was read outside an entry");
    const int row = screen_->row();
    const std::string hit = "Hit any key to return to system";
    Check(RowText(row, 1, hit.size()) == hit, "\"Hit any key to return to system\" on its line");
    if (*ending_ != "*Break*") {
      Check(row > 2 && RowText(row - 2, 1, ending_->size()) == *ending_,
            "the fatal stop's message two lines above the prompt");
    }
    Check(device_->memory().cursorShape() == CursorShape::kHidden, "no cursor at the ending");
    device_->AddBurst({Key::Char('x')});
  }

  std::string RowText(int row, int column, std::size_t count) const {
    std::string text;
    for (std::size_t i = 0; i < count && column + static_cast<int>(i) <= kScreenColumns; ++i) {
      text += static_cast<char>(device_->memory().At(row, column + static_cast<int>(i)).code);
    }
    return text;
  }

  void AtEntryWait() {
    Check(watch_->AtWait());
    const ScreenKind kind = testing::KindOfScreen(*device_);
    Check(testing::CheckBars(*device_, kind));
    if (watch_->endedLine()) {
      AfterLine(*watch_->endedLine());
    }
    if (watch_->justStarted()) {
      AtNewEntry(kind);
    }
    if (watch_->justStarted() && place_->kind == EntryKind::kTitle) {
      SampleMemory();  // each run's title screen: the same moment of a run
    }
    if (!device_->HasKeys() && keysTyped_ < budget_) {
      TypeAt(*place_);
    }
  }

  void AtNewEntry(ScreenKind kind) {
    const bool redo = watch_->endedLine() && !testing::FieldRuleValue(*watch_->endedLine());
    const auto [fewestBells, mostBells] = watch_->otherBells();
    Check(expectation_.bells >= fewestBells && expectation_.bells <= mostBells,
          "the bells the program rang between two entries");
    Check(!expectation_.exit && !expectation_.fatal, "the program went on where it should end");
    if (redo) {
      return;  // the same entry again, below "Redo from start" (checked by the watch)
    }
    place_ = testing::EntryAt(kind, option_, watch_->start());
    if (!place_) {
      Fail("an entry where the program has none, at (" + std::to_string(watch_->start().row) +
           ", " + std::to_string(watch_->start().column) + ")");
    }
    if (expectation_.next && *expectation_.next != *place_) {
      Fail("expected the " + testing::Describe(*expectation_.next));
    }
    const char* wholeScreen = place_->kind == EntryKind::kTitle  ? "title_screen.map"
                              : place_->kind == EntryKind::kMenu ? "main_menu.map"
                              : place_->kind == EntryKind::kInvalidSelection
                                  ? "invalid_selection.map"
                                  : nullptr;
    if (wholeScreen) {
      const auto same = testing::SameScreen(testing::LoadMap(wholeScreen),
                                            testing::MapOf(device_->memory(), true));
      if (!same) {
        Fail(std::string("the screen is not ") + wholeScreen + "\n" + same.message());
      }
    } else if (place_->kind == EntryKind::kField && place_->field == 0 &&
               device_->scrollsSinceClear() == 1) {
      Check(testing::CheckTitle(*device_, option_));
    }
  }

  // Where the program must go once the entry at place_ returned `line`.
  void AfterLine(const std::string& line) {
    const std::optional<std::string> value = testing::FieldRuleValue(line);
    expectation_ = Expectation{};
    if (!value) {
      expectation_.next = place_;
      return;
    }
    const auto go = [&](EntryPlace next, int bells = 0) {
      expectation_.next = next;
      expectation_.bells = bells;
    };
    const int option = place_->option;
    switch (place_->kind) {
      case EntryKind::kTitle:
      case EntryKind::kInvalidSelection:
      case EntryKind::kClosing:
        go({EntryKind::kMenu});
        break;
      case EntryKind::kMenu: {
        double selection = 0;
        try {
          selection = ParseNumber(*value, "journey");
        } catch (const FatalStop& stop) {
          expectation_.fatal = stop.message();
          return;
        }
        for (int candidate = 1; candidate <= 7; ++candidate) {
          if (selection == candidate) {
            option_ = candidate;
            go({EntryKind::kField, candidate, 0});
            return;
          }
        }
        if (selection == 8) {
          expectation_.exit = true;
        } else {
          go({EntryKind::kInvalidSelection}, 1);
        }
        break;
      }
      case EntryKind::kField: {
        if (StartsWithLetter(*value, 'M')) {
          go({EntryKind::kMenu});
          return;
        }
        float single = 0;
        try {
          single = ToSingle(ParseNumber(*value, "journey"), "journey");
        } catch (const FatalStop& stop) {
          expectation_.fatal = stop.message();
          return;
        }
        if (single <= 0) {
          go({EntryKind::kRetry, option, place_->field}, 1);
        } else if (place_->field + 1 < testing::FieldsOf(option)) {
          go({EntryKind::kField, option, place_->field + 1});
        } else {
          expectation_.mayOverflow = true;
          go({testing::AsksQuestion(option) ? EntryKind::kQuestion : EntryKind::kClosing, option});
        }
        break;
      }
      case EntryKind::kRetry:
        go({EntryKind::kField, option, place_->field});
        break;
      case EntryKind::kQuestion:
        if (StartsWithLetter(*value, 'Y') || StartsWithLetter(*value, 'N')) {
          go({EntryKind::kClosing, option});
        } else if (StartsWithLetter(*value, 'M')) {
          go({EntryKind::kMenu});
        } else {
          go({EntryKind::kContinue, option}, 1);
        }
        break;
      case EntryKind::kContinue:
        go({EntryKind::kQuestion, option});
        break;
    }
  }

  void SampleMemory() {
    if (keysTyped_ >= nextSample_) {
      nextSample_ += kMemorySampleEvery;
      memorySamples_.push_back(static_cast<long>(mallinfo2().uordblks));
    }
  }

  // ---- keys ----

  std::size_t Pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
  }
  bool Chance(double probability) { return std::bernoulli_distribution(probability)(random_); }
  template <std::size_t N>
  std::string OneOf(const char* const (&texts)[N]) {
    return texts[Pick(N)];
  }

  std::string Junk(std::size_t shortest, std::size_t longest) {
    const std::string letters = "abcxyz0123456789 .,-+eE\"&%!#@mMyYnN";
    std::string junk;
    const std::size_t length = shortest + Pick(longest - shortest + 1);
    for (std::size_t i = 0; i < length; ++i) {
      junk += letters[Pick(letters.size())];
    }
    return junk;
  }

  std::string TextFor(const EntryPlace& place) {
    static const char* const kRefused[] = {"1,5", "\"1\"2", "a,b", "\"x\" y"};
    static const char* const kMenu[] = {"9",   "0", "",    "-1",  "2.5",   "3.0", "03",
                                        "&H2", "x", " 7 ", "1e0", "\"4\"", "6x",  "1.0000001"};
    static const char* const kFatal[] = {"1e309", "12.%", "40000%", "1.23456@", "&H80000000&"};
    static const char* const kValues[] = {"120", "100",   "1",    "9",  "60",      "2",    "3",
                                          "0.5", "1E-40", "12.5", "50", "1 2 . 5", "&H1F", "7e3"};
    static const char* const kRefusedValues[] = {"0", "", "-0", "-5", "1E-50", "abc", "&HFFFF"};
    static const char* const kMenuRequests[] = {"m", "M", "menu", "m12"};
    static const char* const kOverflows[] = {"1E39", "3.4028236E+38", "3e38", "1e309",
                                             "1.5%", "40000%",        "2e37", "1e20"};
    static const char* const kAnswers[] = {"y", "n", "Y", "N", "yes", "No"};
    static const char* const kWrongAnswers[] = {"x", "1", "", "?"};
    static const char* const kAnyText[] = {"m", "x", "hello", "M", "12"};

    if (Chance(0.03)) {
      return OneOf(kRefused);
    }
    if (Chance(0.03)) {
      return Junk(30, 300);
    }
    switch (place.kind) {
      case EntryKind::kMenu:
        if (Chance(0.7)) {
          return std::string(1, static_cast<char>('1' + Pick(7)));
        }
        if (Chance(0.15)) {
          return "8";
        }
        return Chance(0.1) ? OneOf(kFatal) : OneOf(kMenu);
      case EntryKind::kField:
        if (Chance(0.7)) {
          return OneOf(kValues);
        }
        if (Chance(0.5)) {
          return OneOf(kRefusedValues);
        }
        return Chance(0.6) ? OneOf(kMenuRequests) : OneOf(kOverflows);
      case EntryKind::kQuestion:
        if (Chance(0.75)) {
          return OneOf(kAnswers);
        }
        return Chance(0.5) ? OneOf(kWrongAnswers) : Chance(0.5) ? "m" : "maybe";
      default:
        return Chance(0.85) ? "" : OneOf(kAnyText);
    }
  }

  Key EditingKey() {
    static const Key kEditing[] = {
        Key::Extended(ExtendedKey::kLeft),
        Key::Extended(ExtendedKey::kRight),
        Key::Extended(ExtendedKey::kHome),
        Key::Extended(ExtendedKey::kEnd),
        Key::Char(8),
        Key::Extended(ExtendedKey::kDelete),
        Key::Extended(ExtendedKey::kInsert),
        Key::Extended(ExtendedKey::kCtrlLeft),
        Key::Extended(ExtendedKey::kCtrlRight),
        Key::Extended(ExtendedKey::kCtrlEnd),
        Key::Char(9),
        Key::Char(27),
        Key::Extended(ExtendedKey::kF1),
        Key::Extended(ExtendedKey::kUp),
        Key::Extended(ExtendedKey::kOther),
        Key::Char(10),
        Key::Char(18),
        Key::Char(21),
    };
    return kEditing[Pick(std::size(kEditing))];
  }

  // One answer at the entry: its text, sometimes edited on the way, then
  // ENTER; typed key by key, or now and then pasted in one burst.
  void TypeAt(const EntryPlace& place) {
    std::vector<Key> keys;
    for (const char c : TextFor(place)) {
      keys.push_back(Key::Char(static_cast<std::uint8_t>(c)));
    }
    if (Chance(0.2)) {
      const std::size_t edits = 1 + Pick(5);
      for (std::size_t i = 0; i < edits; ++i) {
        keys.insert(
            keys.begin() + static_cast<std::ptrdiff_t>(Pick(keys.size() + 1)),
            Chance(0.7) ? EditingKey() : Key::Char(static_cast<std::uint8_t>('0' + Pick(10))));
      }
    }
    // Now and then a break, which ends the run: nothing is typed after it.
    keys.push_back(Chance(0.002) ? (Chance(0.5) ? Key::Char(3) : Key::Extended(ExtendedKey::kBreak))
                                 : Key::Char(13));
    if (Chance(0.1)) {
      device_->AddBurst(keys);
    } else {
      for (const Key key : keys) {
        device_->AddBurst({key});
      }
    }
    keysTyped_ += keys.size();
  }

  const std::uint64_t seed_;
  const std::size_t budget_;
  std::mt19937_64 random_;
  std::size_t keysTyped_ = 0;
  int run_ = 0;
  int exits_ = 0;
  int fatalStops_ = 0;
  int breaks_ = 0;
  std::size_t nextSample_ = kMemorySampleEvery;
  std::vector<long> memorySamples_;

  WatchedConsole* device_ = nullptr;
  TextScreen* screen_ = nullptr;
  EntryWatch* watch_ = nullptr;
  std::optional<EntryPlace> place_;
  int option_ = 0;
  Expectation expectation_;
  std::optional<std::string> ending_;  // the message the ending shows
};

std::uint64_t SeedFromEnvironment() {
  if (const char* seed = std::getenv("QUADRELL_JOURNEY_SEED")) {
    return std::strtoull(seed, nullptr, 10);
  }
  return std::random_device{}() | (std::uint64_t{std::random_device{}()} << 32);
}

std::size_t KeysFromEnvironment() {
  const char* keys = std::getenv("QUADRELL_JOURNEY_KEYS");
  return keys ? std::strtoull(keys, nullptr, 10) : kDefaultKeys;
}

TEST(RandomJourney, EveryWaitShowsAScreenTheProgramCanShow) {
  const std::uint64_t seed = SeedFromEnvironment();
  Journey journey(seed, KeysFromEnvironment());
  try {
    journey.Go();
  } catch (const JourneyFailure& failure) {
    ADD_FAILURE() << failure.what() << "\nreplay with QUADRELL_JOURNEY_SEED=" << seed;
  }
  std::cout << "journey seed " << seed << ": " << journey.Summary() << "\n";
  EXPECT_LT(journey.MemoryGrowth(), kMemoryTolerance)
      << "memory in use grew over the journey; replay with QUADRELL_JOURNEY_SEED=" << seed;
}

}  // namespace
}  // namespace quadrell
