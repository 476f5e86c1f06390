// The contract every device keeps, as one table of cases: what a user sees
// of the console whatever shows it (keys held behind the size notice, a
// break at once, one bell per burst, the ending lines and the statuses, a
// repaint after a resize). Each device's tests run the whole table through
// a driver of their own, as a parameterized test over ContractTable() that
// skips a row with the reason the driver's CannotPlay gives and otherwise
// expects PlayContractRow to hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "console/size_notice.h"
#include "tests/support/maps/screen_map.h"

namespace quadrell::testing {

struct ContractStart {
  ConsoleSize size{kScreenColumns, kScreenRows};
  // When not empty, the keyboard is a pipe holding these keys (a key
  // script), and its end is the end of the input.
  std::string pipedKeys;
  // Standard output goes to a file instead of the console.
  bool outputToFile = false;
};

struct ContractStep {
  enum class Kind {
    kType,
    kPaste,
    kResize,
    kSignal,
    kClose,
    kSettle,
    kExpectRunning,
    kExpectScreen,
    kExpectMap,
  };
  Kind kind = Kind::kSettle;
  // The keys of kType (each on its own) and kPaste (all at once), as a key
  // script; the text kExpectScreen looks for; the map kExpectMap compares
  // the glyphs with.
  std::string text;
  ConsoleSize size{};
  int signal = 0;
};

ContractStep Type(std::string keys);
ContractStep Paste(std::string keys);
ContractStep Resize(int columns, int rows);
ContractStep SendSignal(int signal);
// The console goes away: the terminal hangs up, the window is closed.
ContractStep CloseConsole();
// Until the program waits for a key and its screen stands still.
ContractStep Settle();
ContractStep ExpectRunning();
ContractStep ExpectScreen(std::string text);
// The glyphs of the screen are those of the map `name` (tests/screens/).
ContractStep ExpectMap(std::string name);

struct ContractRow {
  std::string name;
  ContractStart start;
  std::vector<ContractStep> steps;
  int status = 0;
  // What standard error must hold, "{program}" standing for the program's
  // name: a line that begins so, or "" for nothing at all; none: not
  // looked at.
  std::optional<std::string> errorLine;
  std::optional<int> bells;
  // The error line stands on the console from its first column.
  bool errorLineAtColumnOne = false;
  // The console has the size it had before the run.
  bool sizeKept = false;
  // The row sends POSIX signals.
  bool needsSignals = false;
};

const std::vector<ContractRow>& ContractTable();

struct ContractOutcome {
  int status = -1;
  std::string errors;
  // Bells heard since the start; none where the device cannot count them.
  std::optional<int> bells;
  // Where the error line begins on the console; none where it is not shown.
  std::optional<int> errorLineColumn;
  // Whether the console ended with the size it began with; none where the
  // driver cannot tell.
  std::optional<bool> sizeKept;
};

class ContractDriver {
 public:
  virtual ~ContractDriver() = default;

  virtual std::string program() const = 0;
  // Why this device cannot play `row`; empty when it can.
  virtual std::string CannotPlay(const ContractRow& row) const = 0;

  virtual void Start(const ContractStart& start) = 0;
  virtual void Type(std::string_view keys) = 0;
  virtual void Paste(std::string_view keys) = 0;
  virtual void Resize(ConsoleSize size) = 0;
  virtual void Signal(int signal) = 0;
  virtual void Close() = 0;
  virtual void Settle() = 0;
  virtual bool Running() = 0;
  // The top-left 80x25 cells as the console shows them now.
  virtual ScreenMap Screen() = 0;
  // Waits for the program to end (a driver gives up after a while and
  // reports status -1).
  virtual ContractOutcome Finish() = 0;
};

// Plays `row` on `driver` and checks everything it expects.
::testing::AssertionResult PlayContractRow(ContractDriver& driver, const ContractRow& row);

// A row's name for a parameterized test, and how GoogleTest prints it.
std::string ContractRowName(const ::testing::TestParamInfo<ContractRow>& info);
void PrintTo(const ContractRow& row, std::ostream* out);

}  // namespace quadrell::testing
