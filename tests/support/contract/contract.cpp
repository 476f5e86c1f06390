/*
 * Builds the table of console cases and plays one of them on a driver. A row is a start, a list of
 * steps and the outcome expected; small builder functions make the steps, each setting the kind
 * and whatever field that kind reads. PlayContractRow starts the driver, hands it the steps in
 * order and returns at the first failed expectation. If the steps pass, it calls Finish and
 * compares the outcome with the row.
 */
#include "tests/support/contract/contract.h"

#include <csignal>
#include <ostream>
#include <utility>

namespace quadrell::testing {
namespace {

using Kind = ContractStep::Kind;

// The text must stand whole on one row, counted from 1; text that runs over a row's end is not
// found.
bool ScreenHas(const ScreenMap& screen, std::string_view text) {
  for (int row = 1; row <= kScreenRows; ++row) {
    if (screen.GlyphRow(row).find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// The map's glyphs only: every device shows its own colours.
ScreenMap GlyphsOf(ScreenMap map) {
  // One mark replaces each colour and the cursor is dropped, so the map keeps its glyphs and
  // nothing else.
  for (std::string& colours : map.colours) {
    colours.assign(kScreenColumns, '*');
  }
  map.cursor.reset();
  return map;
}

std::string WithProgram(std::string text, const std::string& program) {
  const std::string mark = "{program}";
  if (const std::size_t at = text.find(mark); at != std::string::npos) {
    text.replace(at, mark.size(), program);
  }
  return text;
}

// Whether `errors` holds a line that begins with `line`.
bool HasLine(const std::string& errors, const std::string& line) {
  std::size_t at = 0;
  // `at` may equal the size, after a closing newline, and compare still accepts that position; one
  // further and it would throw. For "a\nb" the starts tried are 0 and 2. An empty `line` matches
  // at once, so the caller handles that case itself.
  while (at <= errors.size()) {
    const std::size_t end = errors.find('\n', at);
    if (errors.compare(at, line.size(), line) == 0) {
      return true;
    }
    if (end == std::string::npos) {
      break;
    }
    at = end + 1;
  }
  return false;
}

ContractStep Step(Kind kind, std::string text = {}) {
  ContractStep step;
  step.kind = kind;
  step.text = std::move(text);
  return step;
}

ContractRow Named(std::string name) {
  ContractRow row;
  row.name = std::move(name);
  return row;
}

}  // namespace

ContractStep Type(std::string keys) {
  return Step(Kind::kType, std::move(keys));
}
ContractStep Paste(std::string keys) {
  return Step(Kind::kPaste, std::move(keys));
}
ContractStep Resize(int columns, int rows) {
  ContractStep step = Step(Kind::kResize);
  step.size = ConsoleSize{columns, rows};
  return step;
}
ContractStep SendSignal(int signal) {
  ContractStep step = Step(Kind::kSignal);
  step.signal = signal;
  return step;
}
ContractStep CloseConsole() {
  return Step(Kind::kClose);
}
ContractStep Settle() {
  return Step(Kind::kSettle);
}
ContractStep ExpectRunning() {
  return Step(Kind::kExpectRunning);
}
ContractStep ExpectScreen(std::string text) {
  return Step(Kind::kExpectScreen, std::move(text));
}
ContractStep ExpectMap(std::string name) {
  return Step(Kind::kExpectMap, std::move(name));
}

const std::vector<ContractRow>& ContractTable() {
  // Built on the first call, so it is ready even when a test file asks for it while statics are
  // still being set up.
  static const std::vector<ContractRow> table = [] {
    ContractStart small;
    small.size = ConsoleSize{60, 20};
    // The first settle makes sure the program waits for a key before Enter comes; the second lets
    // the menu finish drawing.
    const auto atTheMenu = [] {
      return std::vector<ContractStep>{Settle(), Type("{Enter}"), Settle()};
    };
    const auto then = [](std::vector<ContractStep> steps, std::vector<ContractStep> more) {
      steps.insert(steps.end(), more.begin(), more.end());
      return steps;
    };
    std::vector<ContractRow> rows;
    {
      ContractRow row = Named("KeysTypedAtTheNoticeWaitUntilTheScreenCanBeSeen");
      row.start = small;
      // The second look for "needs" comes after the keys, so a key that got past the notice would
      // show. At 80x25 the held Enter, 8 and Enter play and end the program with 0.
      row.steps = {Settle(),        ExpectScreen("needs"), Type("{Enter}8{Enter}"), Settle(),
                   ExpectRunning(), ExpectScreen("needs"), Resize(80, 25)};
      row.status = 0;
      rows.push_back(row);
    }
    {
      ContractRow row = Named("ABreakEndsTheEntryAtOnce");
      // {^C} is a key here and no signal, so needsSignals stays false. The stars are literal, as
      // ScreenHas does a plain search. The x answers the prompt; a program left waiting there
      // would make Finish report -1.
      row.steps = then(atTheMenu(), {Type("12{^C}"), Settle(), ExpectScreen("12*Break*"),
                                     ExpectScreen("Hit any key to return to system"), Type("x")});
      row.status = 130;
      rows.push_back(row);
    }
    {
      ContractRow row = Named("ABurstOfRefusedKeysRingsOneBell");
      // Paste hands the four keys over together, where Type would send four inputs. The settle
      // keeps the 8 out of the burst.
      row.steps = then(atTheMenu(), {Paste("{Up}{Up}{Up}{Up}"), Settle(), Type("8{Enter}")});
      row.status = 0;
      row.bells = 1;
      rows.push_back(row);
    }
    {
      ContractRow row = Named("TheLineOfAnEndedKeyboardBeginsAtColumnOne");
      row.start.pipedKeys = "{Enter}";
      row.status = 1;
      row.errorLine = "{program}: standard input ended";
      row.errorLineAtColumnOne = true;
      rows.push_back(row);
    }
    {
      ContractRow row = Named("TheFatalStopsLineReachesStandardErrorWhenTheScreenIsNotShown");
      row.start.outputToFile = true;
      // 1E309 lies beyond the largest double, about 1.8E308. With the screen not shown, no key
      // follows to answer a prompt, as one does in the next row.
      row.steps = {Type("{Enter}1E309{Enter}")};
      row.status = 255;
      row.errorLine = "{program}: Overflow in menu selection";
      rows.push_back(row);
    }
    {
      ContractRow row = Named("AFatalStopEndsWith255AfterAKey");
      row.steps = then(atTheMenu(), {Type("1E309{Enter}"), Settle(),
                                     ExpectScreen("Overflow in menu selection"), Type("x")});
      row.status = 255;
      // Empty is not the same as unset: the message stood on the screen, so standard error must
      // hold nothing.
      row.errorLine = "";
      rows.push_back(row);
    }
    {
      ContractRow row = Named("TerminationEndsWith143");
      row.needsSignals = true;
      row.steps = then(atTheMenu(), {SendSignal(SIGTERM)});
      // 128 plus the signal's number: 15 for SIGTERM gives 143.
      row.status = 128 + SIGTERM;
      row.errorLine = "";
      rows.push_back(row);
    }
    {
      ContractRow row = Named("AnInterruptEndsWith130");
      row.needsSignals = true;
      row.steps = then(atTheMenu(), {SendSignal(SIGINT)});
      row.status = 128 + SIGINT;
      row.errorLine = "";
      rows.push_back(row);
    }
    {
      ContractRow row = Named("AConsoleThatGoesAwayEndsWith129");
      row.steps = then(atTheMenu(), {CloseConsole()});
      // 128 + 1, the number of SIGHUP, the signal of a terminal that hangs up.
      row.status = 129;
      rows.push_back(row);
    }
    {
      ContractRow row = Named("ARepaintAfterAResizeEqualsAFreshDraw");
      // Each settle lets one size be drawn before the next comes, so the map is compared after
      // both a larger screen and the notice.
      row.steps = then(atTheMenu(),
                       {Resize(100, 30), Settle(), Resize(60, 20), Settle(), ExpectScreen("needs"),
                        Resize(80, 25), Settle(), ExpectMap("main_menu.map"), Type("8{Enter}")});
      row.status = 0;
      rows.push_back(row);
    }
    {
      ContractRow row = Named("TheConsoleEndsWithTheSizeItHad");
      row.steps = then(atTheMenu(), {Type("8{Enter}")});
      row.status = 0;
      row.errorLine = "";
      row.sizeKept = true;
      rows.push_back(row);
    }
    return rows;
  }();
  return table;
}

::testing::AssertionResult PlayContractRow(ContractDriver& driver, const ContractRow& row) {
  // A failed step returns while the program may still be running; ending it is left to the
  // driver's destructor.
  driver.Start(row.start);
  int number = 0;
  for (const ContractStep& step : row.steps) {
    ++number;
    const std::string where = "step " + std::to_string(number) + ": ";
    switch (step.kind) {
      case Kind::kType:
        driver.Type(step.text);
        break;
      case Kind::kPaste:
        driver.Paste(step.text);
        break;
      case Kind::kResize:
        driver.Resize(step.size);
        break;
      case Kind::kSignal:
        driver.Signal(step.signal);
        break;
      case Kind::kClose:
        driver.Close();
        break;
      case Kind::kSettle:
        driver.Settle();
        break;
      case Kind::kExpectRunning:
        if (!driver.Running()) {
          // Returning here keeps Finish from being called again below: MemoryDriver joins its
          // thread there, which works once.
          return ::testing::AssertionFailure()
                 << where << "the program has ended with status " << driver.Finish().status;
        }
        break;
      case Kind::kExpectScreen:
        if (const ScreenMap screen = driver.Screen(); !ScreenHas(screen, step.text)) {
          return ::testing::AssertionFailure()
                 << where << "\"" << step.text << "\" is not on the screen:\n"
                 << FormatMap(screen);
        }
        break;
      case Kind::kExpectMap:
        if (auto same = SameScreen(GlyphsOf(LoadMap(step.text)), driver.Screen()); !same) {
          return same << "\n" << where << "the screen is not " << step.text;
        }
        break;
    }
  }
  const ContractOutcome outcome = driver.Finish();
  if (outcome.status != row.status) {
    return ::testing::AssertionFailure() << "status " << outcome.status << ", expected "
                                         << row.status << "; standard error: " << outcome.errors;
  }
  if (row.errorLine) {
    const std::string line = WithProgram(*row.errorLine, driver.program());
    // An empty line asks for empty standard error; any other needs one line that begins with it,
    // whatever follows on that line.
    if (line.empty() ? !outcome.errors.empty() : !HasLine(outcome.errors, line)) {
      return ::testing::AssertionFailure()
             << "standard error holds \"" << outcome.errors << "\", expected \"" << line << "\"";
    }
  }
  if (row.bells && outcome.bells && *outcome.bells != *row.bells) {
    return ::testing::AssertionFailure()
           << *outcome.bells << " bells rang, expected " << *row.bells;
  }
  // An unset column differs from 1 and so fails, reported as 0.
  if (row.errorLineAtColumnOne && outcome.errorLineColumn != 1) {
    return ::testing::AssertionFailure()
           << "the error line begins at column " << outcome.errorLineColumn.value_or(0);
  }
  // An unset answer passes here, unlike the column above, because it does not equal false.
  if (row.sizeKept && outcome.sizeKept == false) {
    return ::testing::AssertionFailure() << "the console did not end with the size it had";
  }
  return ::testing::AssertionSuccess();
}

// GoogleTest wants these names unique and made of letters, digits and underscores, so a new row's
// name must keep to that.
std::string ContractRowName(const ::testing::TestParamInfo<ContractRow>& info) {
  return info.param.name;
}

void PrintTo(const ContractRow& row, std::ostream* out) {
  *out << row.name;
}

}  // namespace quadrell::testing
