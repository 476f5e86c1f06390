// The building blocks of the calculation screens: the frame, the checked
// value field, the rectifier question, the result line and the closing
// prompt. Each block is a set of parameters; the screens are tables of them.
#pragma once

#include <optional>
#include <string_view>

#include "console/console.h"

namespace quadrell {

// The band of cells from `column`, `width` characters wide, in 0 on 7.
struct Panel {
  int column;
  int width;
};

struct ConversionScreen {
  std::string_view title;
  int titleRow;
  int titleColumn;

  // Clears the screen and draws the header bar, the footer and the title.
  void Open(Console& console) const;
};

// An accepted value, or nothing when the user asked for the main menu.
using FieldAnswer = std::optional<float>;

struct ValueField {
  int labelRow;
  Panel panel;
  std::string_view label;
  int fieldColumn;
  int fieldWidth;
  std::string_view negativeMessage;
  std::string_view zeroMessage;
  bool firstOfScreen;
  // What the value is, for the message of a fatal stop.
  std::string_view name;

  // Asks until the value is above 0, or the user types M.
  FieldAnswer Ask(Console& console) const;
};

enum class RectifierAnswer { kYes, kNo, kMenu };

struct RectifierQuestion {
  Panel panel;
  std::string_view firstLine;
  std::string_view secondLine;
  std::string_view wrongAnswerMessage;
  std::string_view continuePrompt;

  // Asks until the answer starts with Y, N or M.
  RectifierAnswer Ask(Console& console) const;
};

struct ResultLine {
  int row;
  Panel panel;
  std::string_view label;
  int valueColumn;
  // The ripple frequency is followed by "Hz" instead of a line end.
  bool inHertz;

  void Show(Console& console, float value) const;
};

// The closing prompt on row 25; returns when ENTER is pressed.
void ReturnPrompt(Console& console);

}  // namespace quadrell
