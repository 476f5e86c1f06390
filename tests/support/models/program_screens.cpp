/*
 * Keeps the expected bars, titles and typing positions as constants and answers questions about a
 * console from them, holding no state of its own. KindOfScreen tells the screen from its last
 * clear and its footer; that kind then selects the places EntryAt looks at and the bars CheckBars
 * expects. Texts on the screen are compared through RowHas, which wants the bar colours as well as
 * the characters. Rows and columns count from 1 throughout.
 */
#include "tests/support/models/program_screens.h"

#include <array>

namespace quadrell::testing {
namespace {

constexpr std::uint8_t kBarColours = 0x1F;  // bright white on blue

constexpr std::string_view kTitleBar =
    "                                     TALVERIN                                   ";
constexpr std::string_view kTitleFooter =
    "                            Press <ENTER> to continue.                          ";
constexpr std::string_view kHeaderBar =
    "                              TALVERIN - QUADRELL                               ";
constexpr std::string_view kMenuFooter =
    "                 Make a selection from the MAIN MENU then <ENTER>.              ";
constexpr std::string_view kCalculationFooter =
    "       Provide the required parameters then <ENTER>;     <M> for MAIN MENU      ";
constexpr std::string_view kClosingPrompt =
    "                    Press <ENTER> to return to the MAIN MENU.                  ";
// The length counts as much as the text: EntryAt places the retry entry this many cells, 28, right
// of the panel's left edge.
constexpr std::string_view kRetryPrompt = " Press <ENTER> to try agian.";
// The trailing blanks belong to these two prompts, as typing starts after them. Their widths must
// agree with continueWidth in EntryAt.
constexpr std::string_view kContinue38 = " Press <ENTER> to continue.           ";
constexpr std::string_view kContinue41 = " Press <ENTER> to continue.              ";
constexpr std::string_view kReturnToMenu = "Press <ENTER> to return to the MAIN MENU.";

struct Title {
  int row;
  int column;
  std::string_view text;
};

// CheckTitle takes the entry at option - 1, so the order is that of the option numbers. The blanks
// around each title are compared too.
constexpr std::array<Title, 7> kTitles = {{
    {7, 18, "               PEAK FROM RMS                "},
    {7, 18, "            PEAK FROM DC AVERAGE            "},
    {7, 19, "               RMS FROM PEAK               "},
    {7, 18, "            RMS FROM DC AVERAGE             "},
    {7, 18, "             DC AVERAGE FROM PEAK              "},
    {7, 18, "              DC AVERAGE FROM RMS              "},
    {5, 20, "                 AC RIPPLE                  "},
}};

struct Field {
  int option;
  int field;
  int labelRow;
  int panelColumn;
  int fieldColumn;  // typing starts one cell right of it
};

// For option 7, field 1, the label is on row 9 and typing starts at (9, 60). A retry for it starts
// one row lower, at column 20 + 28 = 48.
constexpr Field kFields[] = {
    {1, 0, 9, 18, 52}, {2, 0, 9, 18, 49}, {3, 0, 9, 19, 54}, {4, 0, 9, 18, 49},  {5, 0, 9, 18, 53},
    {6, 0, 9, 18, 52}, {7, 0, 7, 20, 53}, {7, 1, 9, 20, 59}, {7, 2, 11, 20, 39},
};

constexpr int kQuestionRow = 12;
constexpr int kQuestionTyping = 54;
constexpr int kQuestionPanel = 18;

// Looks only at the cells the text covers, so a shortened text checks just the front of a row.
bool RowHas(const WatchedConsole& console, int row, int column, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Cell& cell = console.memory().At(row, column + static_cast<int>(i));
    if (cell.code != static_cast<std::uint8_t>(text[i]) || cell.attribute != kBarColours) {
      return false;
    }
  }
  return true;
}

std::string Where(int row) {
  return "row " + std::to_string(row);
}

}  // namespace

ScreenKind KindOfScreen(const WatchedConsole& console) {
  switch (console.clearAttribute()) {
    case 0x31:
      return ScreenKind::kTitle;
    case kBarColours:
      return ScreenKind::kInvalidSelection;
    case 0x30:
      // The menu and the calculation screens are cleared in the same colours, so only the footer
      // separates them. A menu whose footer is wrong is therefore taken for a calculation screen.
      return RowHas(console, 25, 1, kMenuFooter) ? ScreenKind::kMenu : ScreenKind::kCalculation;
    default:
      return ScreenKind::kUnknown;
  }
}

// `option` plays a part only on a calculation screen; the places found on the other screens leave
// option and field at 0.
std::optional<EntryPlace> EntryAt(ScreenKind kind, int option, CellPosition start) {
  const auto at = [&](int row, int column) { return start == CellPosition{row, column}; };
  switch (kind) {
    case ScreenKind::kTitle:
      return at(25, 55) ? std::optional(EntryPlace{EntryKind::kTitle}) : std::nullopt;
    case ScreenKind::kMenu:
      return at(18, 39) ? std::optional(EntryPlace{EntryKind::kMenu}) : std::nullopt;
    case ScreenKind::kInvalidSelection:
      return at(13, 59) ? std::optional(EntryPlace{EntryKind::kInvalidSelection}) : std::nullopt;
    case ScreenKind::kCalculation:
      break;
    case ScreenKind::kUnknown:
      return std::nullopt;
  }
  // The first match wins, so no two places of one option may share a start cell.
  for (const Field& field : kFields) {
    if (field.option != option) {
      continue;
    }
    if (at(field.labelRow, field.fieldColumn + 1)) {
      return EntryPlace{EntryKind::kField, option, field.field};
    }
    if (at(field.labelRow + 1, field.panelColumn + static_cast<int>(kRetryPrompt.size()))) {
      return EntryPlace{EntryKind::kRetry, option, field.field};
    }
  }
  if (AsksQuestion(option)) {
    // From panel column 18 this puts the continue entry at column 56 for options 2 and 4, and at
    // column 59 for options 5 and 6.
    const int continueWidth = option <= 4 ? 38 : 41;
    if (at(kQuestionRow, kQuestionTyping)) {
      return EntryPlace{EntryKind::kQuestion, option};
    }
    if (at(kQuestionRow, kQuestionPanel + continueWidth)) {
      return EntryPlace{EntryKind::kContinue, option};
    }
  }
  if (at(25, 80)) {
    return EntryPlace{EntryKind::kClosing, option};
  }
  return std::nullopt;
}

std::string Describe(const EntryPlace& place) {
  // Indexed by the value of EntryKind, so the names must stay in the order of that enum.
  constexpr const char* kNames[] = {"title", "menu",     "invalid selection", "field",
                                    "retry", "question", "continue",          "closing"};
  return std::string(kNames[static_cast<int>(place.kind)]) + " entry (option " +
         std::to_string(place.option) + ", field " + std::to_string(place.field) + ")";
}

int FieldsOf(int option) {
  return option == 7 ? 3 : 1;
}

bool AsksQuestion(int option) {
  return option == 2 || option == 4 || option == 5 || option == 6;
}

// The empty prompt covers entries that start in column 1 with nothing before them. The closing
// text appears both padded and bare because EntryWatch matches a prompt from column 1 up to the
// start cell, where the blanks count.
std::vector<std::string> ProgramPrompts() {
  return {"",
          std::string(kRetryPrompt),
          std::string(kContinue38),
          std::string(kContinue41),
          std::string(kClosingPrompt),
          std::string(kReturnToMenu)};
}

std::string CheckBars(const WatchedConsole& console, ScreenKind kind) {
  // Drawing the footer scrolls every screen but the invalid selection one by a row, so one scroll
  // is the normal state there and fewer is an error.
  const int frameScrolls = kind == ScreenKind::kInvalidSelection ? 0 : 1;
  if (console.scrollsSinceClear() < frameScrolls) {
    return "the footer did not scroll the screen";
  }
  // A named string, because `top` below may be a view of it and must not outlive it.
  const std::string blank(kScreenColumns, ' ');
  // Any further scroll has moved row 1 away, so the top bar is compared only while the count is
  // exactly that of the frame.
  if (console.scrollsSinceClear() == frameScrolls) {
    const std::string_view top = kind == ScreenKind::kTitle              ? kTitleBar
                                 : kind == ScreenKind::kInvalidSelection ? blank
                                                                         : kHeaderBar;
    if (!RowHas(console, 1, 1, top)) {
      return Where(1) + " is not the bar of its screen";
    }
  }
  bool bottomRight = false;
  switch (kind) {
    case ScreenKind::kTitle:
      // Typing on the title screen starts at column 55, so the cells from there on may hold typed
      // text and are left out.
      bottomRight = RowHas(console, 25, 1, kTitleFooter.substr(0, 54));
      break;
    case ScreenKind::kMenu:
      bottomRight = true;  // told apart by its footer
      break;
    case ScreenKind::kCalculation:
      // Row 25 may show the footer or, at the end, the closing prompt. The closing entry types in
      // column 80, so for that cell only the colour is checked.
      bottomRight = (RowHas(console, 25, 1, kCalculationFooter.substr(0, 79)) ||
                     RowHas(console, 25, 1, kClosingPrompt)) &&
                    console.memory().At(25, 80).attribute == kBarColours;
      break;
    case ScreenKind::kInvalidSelection:
      bottomRight = RowHas(console, 25, 1, blank);
      break;
    case ScreenKind::kUnknown:
      return "a screen cleared in colours no screen has";
  }
  return bottomRight ? "" : Where(25) + " is not the footer of its screen";
}

std::string CheckTitle(const WatchedConsole& console, int option) {
  // `option` must be 1 to 7; 0 would turn into a huge index.
  const Title& title = kTitles[static_cast<std::size_t>(option - 1)];
  return RowHas(console, title.row, title.column, title.text)
             ? ""
             : "the title of option " + std::to_string(option) + " is not at its place";
}

}  // namespace quadrell::testing
