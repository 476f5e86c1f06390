/*
 * Draws the parts of a calculation screen and takes its answers. A screen opens with the frame,
 * asks for a value, may ask about the rectifier, shows a result and waits at the closing prompt.
 * The blocks keep no state of their own but share the screen's colours: an entry leaves 0 on 7 set
 * for the rows after it, and the result leaves 15 on 1 for the closing prompt.
 */
#include "screens/blocks.h"

#include <string>

#include "console/line_entry.h"
#include "console/number_image.h"
#include "console/number_parse.h"
#include "console/text.h"
#include "console/text_screen.h"
#include "screens/frame.h"

namespace quadrell {
namespace {

constexpr std::string_view kFooter =
    "       Provide the required parameters then <ENTER>;     <M> for MAIN MENU      ";
constexpr std::string_view kRetryPrompt = " Press <ENTER> to try agian.";
constexpr std::string_view kClosingPrompt =
    "                    Press <ENTER> to return to the MAIN MENU.                  ";
constexpr int kResultAreaWidth = 12;
constexpr int kAnswerColumn = 53;
constexpr int kAnswerWidth = 3;

void WriteBlankRow(TextScreen& screen, int row, const Panel& panel) {
  WriteLineAt(screen, row, panel.column, std::string(static_cast<std::size_t>(panel.width), ' '));
}

// An entry in 15 on 1 at a field of `width` blanks; typing starts one cell in.
Text AskAtField(Console& console, int row, int column, int width) {
  console.screen.SetColours(15, 1);
  WriteLineAt(console.screen, row, column, std::string(static_cast<std::size_t>(width), ' '));
  console.screen.PlaceCursor(row, column + 1);
  const Text typed = LineEntry(console, "");
  console.screen.SetColours(0, 7);
  return typed;
}

// Only the typed text is put in upper case, so `letter` must be given as a capital; "menu" counts
// as M.
bool StartsWith(std::string_view typed, std::string_view letter) {
  return SameText(LeftPart(UpperCase(typed), 1), letter);
}

// The bell, a message over the refused row and a prompt below it whose
// answer is never looked at.
void Refuse(Console& console, int row, const Panel& panel, std::string_view message,
            std::string_view prompt) {
  console.screen.Bell();
  WriteLineAt(console.screen, row, panel.column, message);
  console.screen.PlaceCursor(row + 1, panel.column);
  LineEntry(console, prompt);
}

}  // namespace

void ConversionScreen::Open(Console& console) const {
  TextScreen& screen = console.screen;
  OpenScreen(screen, 0, kHeaderBar);
  // Written before the title because its line end scrolls rows 1 to 24, which would carry a title
  // already there one row up.
  WriteFooter(screen, kFooter);
  WriteLineAt(screen, titleRow, titleColumn, title);
}

FieldAnswer ValueField::Ask(Console& console) const {
  TextScreen& screen = console.screen;
  for (;;) {
    // The frame leaves 15 on 1 set, so the first field has to switch to the panel's colours before
    // it draws its label.
    if (firstOfScreen) {
      screen.SetColours(0, 7);
      WriteBlankRow(screen, labelRow - 1, panel);
    }
    WriteLineAt(screen, labelRow, panel.column, label);
    // After a refusal this wipes the retry prompt, as the label has just covered the message.
    WriteBlankRow(screen, labelRow + 1, panel);
    const Text typed = AskAtField(console, labelRow, fieldColumn, fieldWidth);
    // Looked at before parsing, so that the letter never reaches ParseNumber.
    if (StartsWith(typed, "M")) {
      return std::nullopt;
    }
    const std::string where(name);
    const float value = ToSingle(ParseNumber(typed, where), where);
    // Tested after the narrowing, so what becomes 0 as a single is refused as zero.
    if (value < 0) {
      Refuse(console, labelRow, panel, negativeMessage, kRetryPrompt);
    } else if (value == 0) {
      Refuse(console, labelRow, panel, zeroMessage, kRetryPrompt);
    } else {
      return value;
    }
  }
}

RectifierAnswer RectifierQuestion::Ask(Console& console) const {
  constexpr int kFirstRow = 11;
  TextScreen& screen = console.screen;
  for (;;) {
    WriteLineAt(screen, kFirstRow, panel.column, firstLine);
    WriteLineAt(screen, kFirstRow + 1, panel.column, secondLine);
    WriteBlankRow(screen, kFirstRow + 2, panel);
    const Text answer = AskAtField(console, kFirstRow + 1, kAnswerColumn, kAnswerWidth);
    if (StartsWith(answer, "Y")) {
      return RectifierAnswer::kYes;
    }
    if (StartsWith(answer, "N")) {
      return RectifierAnswer::kNo;
    }
    if (StartsWith(answer, "M")) {
      return RectifierAnswer::kMenu;
    }
    // The prompt lands on row 12, over the second line and the field; the next pass writes all
    // three rows again.
    Refuse(console, kFirstRow, panel, wrongAnswerMessage, continuePrompt);
  }
}

void ResultLine::Show(Console& console, float value) const {
  TextScreen& screen = console.screen;
  // With row 12 the block covers rows 11 to 13, right below a value field on row 9, which covers 8
  // to 10.
  WriteBlankRow(screen, row - 1, panel);
  WriteLineAt(screen, row, panel.column, label);
  WriteBlankRow(screen, row + 1, panel);
  screen.SetColours(15, 1);
  WriteLineAt(screen, row, valueColumn, std::string(kResultAreaWidth, ' '));
  screen.PlaceCursor(row, valueColumn + 1);
  if (inHertz) {
    WriteNumber(screen, value);
    screen.WriteLine("Hz");
  } else {
    WriteNumberLine(screen, value);
  }
}

void ReturnPrompt(Console& console) {
  console.screen.PlaceCursor(25, 1);
  LineEntry(console, kClosingPrompt);
}

}  // namespace quadrell
