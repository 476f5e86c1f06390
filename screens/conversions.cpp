/*
 * Turns one typed value into another by a fixed factor and shows it, for six screens that differ
 * only in their tables. RunConversion takes a table through the frame, the field, the rectifier
 * question if there is one, the result and the closing prompt. M at the field or at the question
 * returns to the caller before a result is drawn. The tables are constant and nothing is kept here
 * between runs, so the screens do not depend on the order in which they are chosen.
 */
#include "screens/conversions.h"

#include <optional>
#include <string>

#include "console/number_parse.h"
#include "screens/blocks.h"
#include "screens/messages.h"

namespace quadrell {
namespace {

// One screen as data. The rows have to fit together by hand: the field on row 9 fills rows 8 to
// 10, the question rows 11 to 13, and the result takes a row either side of its own, hence row 15
// with a question and row 12 without.
struct Conversion {
  ConversionScreen frame;
  ValueField field;
  float factor;
  std::optional<RectifierQuestion> question;
  ResultLine result;
  std::string_view resultName;
};

// Columns 18 to 64, 18 to 61 and 19 to 61. Labels are written as they stand, so each must be
// padded to its panel's width or the frame's background shows at the right end.
constexpr Panel kWide{.column = 18, .width = 47};
constexpr Panel kMedium{.column = 18, .width = 44};
constexpr Panel kNarrow{.column = 19, .width = 43};

// Ask does not pad the two lines, so a changed text must still fill the 44 cells of the panel.
constexpr RectifierQuestion kMediumQuestion{
    .panel = kMedium,
    .firstLine = kQuestionLine1Medium,
    .secondLine = kQuestionLine2Medium,
    .wrongAnswerMessage = kWrongAnswer39,
    .continuePrompt = kContinue38,
};
constexpr RectifierQuestion kWideQuestion{
    .panel = kWide,
    .firstLine = kQuestionLine1Wide,
    .secondLine = kQuestionLine2Wide,
    .wrongAnswerMessage = kWrongAnswer42,
    .continuePrompt = kContinue41,
};

// An RMS value of 10 gives 10 * 1.414 = 14.14. The label's text ends at column 50, so the field
// takes 52 to 57. Designated initialisers must follow the order of the members in the struct.
const Conversion kPeakFromRms{
    .frame =
        {
            .title = "               PEAK FROM RMS                ",
            .titleRow = 7,
            .titleColumn = 18,
        },
    .field =
        {
            .labelRow = 9,
            .panel = kMedium,
            .label = " The RMS value (the number only)=           ",
            .fieldColumn = 52,
            .fieldWidth = 6,
            .negativeMessage = kNegative42,
            .zeroMessage = kZero41,
            .firstOfScreen = true,
            .name = "RMS value",
        },
    .factor = 1.414F,
    .question = std::nullopt,
    .result =
        {
            .row = 12,
            .panel = kMedium,
            .label = "            Peak=                           ",
            .valueColumn = 36,
            .inHertz = false,
        },
    .resultName = "PEAK",
};

// The factor is 1 / 1.414 rounded: a peak of 14.14 gives an RMS value of about 10. Panel and title
// start at column 19, one further right than on the other five screens.
const Conversion kRmsFromPeak{
    .frame =
        {
            .title = "               RMS FROM PEAK               ",
            .titleRow = 7,
            .titleColumn = 19,
        },
    .field =
        {
            .labelRow = 9,
            .panel = kNarrow,
            .label = " The PEAK value (the number only)=         ",
            .fieldColumn = 54,
            .fieldWidth = 6,
            .negativeMessage = kNegative42,
            .zeroMessage = kZero42,
            .firstOfScreen = true,
            .name = "PEAK value",
        },
    .factor = 0.7072136F,
    .question = std::nullopt,
    .result =
        {
            .row = 12,
            .panel = kNarrow,
            .label = "           RMS=                            ",
            .valueColumn = 35,
            .inHertz = false,
        },
    .resultName = "RMS",
};

// The label's text ends at column 47, so the field takes 49 to 54, one blank cell after it.
const Conversion kPeakFromDcAverage{
    .frame =
        {
            .title = "            PEAK FROM DC AVERAGE            ",
            .titleRow = 7,
            .titleColumn = 18,
        },
    .field =
        {
            .labelRow = 9,
            .panel = kMedium,
            .label = " DC Average (the number only)=              ",
            .fieldColumn = 49,
            .fieldWidth = 6,
            .negativeMessage = kNegative39,
            .zeroMessage = kZero39,
            .firstOfScreen = true,
            .name = "DC average",
        },
    .factor = 1.2726F,
    .question = kMediumQuestion,
    .result =
        {
            .row = 15,
            .panel = kMedium,
            .label = "          PEAK=                             ",
            .valueColumn = 34,
            .inHertz = false,
        },
    .resultName = "PEAK",
};

// The factor is 1 / 0.9 rounded, the reverse of the 0.9 in kDcAverageFromRms: with the answer N, 9
// gives about 10.
const Conversion kRmsFromDcAverage{
    .frame =
        {
            .title = "            RMS FROM DC AVERAGE             ",
            .titleRow = 7,
            .titleColumn = 18,
        },
    .field =
        {
            .labelRow = 9,
            .panel = kMedium,
            .label = " DC Average (the number only)=              ",
            .fieldColumn = 49,
            .fieldWidth = 6,
            .negativeMessage = kNegative39,
            .zeroMessage = kZero39,
            .firstOfScreen = true,
            .name = "DC average",
        },
    .factor = 1.1111112F,
    .question = kMediumQuestion,
    .result =
        {
            .row = 15,
            .panel = kMedium,
            .label = "           RMS=                             ",
            .valueColumn = 34,
            .inHertz = false,
        },
    .resultName = "RMS",
};

// The factor is 0.9 * 0.7072136 rounded, so with N a peak of 10 gives about 6.365, the same as
// going through kRmsFromPeak and then kDcAverageFromRms.
const Conversion kDcAverageFromPeak{
    .frame =
        {
            .title = "             DC AVERAGE FROM PEAK              ",
            .titleRow = 7,
            .titleColumn = 18,
        },
    .field =
        {
            .labelRow = 9,
            .panel = kWide,
            .label = " The PEAK value (the number only)=             ",
            .fieldColumn = 53,
            .fieldWidth = 6,
            .negativeMessage = kNegative42,
            .zeroMessage = kZero42,
            .firstOfScreen = true,
            .name = "PEAK value",
        },
    .factor = 0.6364922F,
    .question = kWideQuestion,
    .result =
        {
            .row = 15,
            .panel = kWide,
            .label = "        DC avg=                                ",
            .valueColumn = 34,
            .inHertz = false,
        },
    .resultName = "DC average",
};

// An RMS value of 10 gives 9 with N and 4.5 with Y.
const Conversion kDcAverageFromRms{
    .frame =
        {
            .title = "              DC AVERAGE FROM RMS              ",
            .titleRow = 7,
            .titleColumn = 18,
        },
    .field =
        {
            .labelRow = 9,
            .panel = kWide,
            .label = " The RMS value (the number only)=              ",
            .fieldColumn = 52,
            .fieldWidth = 6,
            .negativeMessage = kNegative42,
            .zeroMessage = kZero42,
            .firstOfScreen = true,
            .name = "RMS value",
        },
    .factor = 0.9F,
    .question = kWideQuestion,
    .result =
        {
            .row = 15,
            .panel = kWide,
            .label = "        DC avg=                                ",
            .valueColumn = 34,
            .inHertz = false,
        },
    .resultName = "DC average",
};

void RunConversion(Console& console, const Conversion& conversion) {
  conversion.frame.Open(console);
  const FieldAnswer value = conversion.field.Ask(console);
  if (!value) {
    return;
  }
  // Names the result in both narrowings. The first runs before the question is asked, so a stop in
  // it comes before the question is drawn.
  const std::string where(conversion.resultName);
  // The product is stored as a single before it is halved.
  float result = ToSingle(static_cast<double>(*value) * conversion.factor, where);
  if (conversion.question) {
    const RectifierAnswer answer = conversion.question->Ask(console);
    if (answer == RectifierAnswer::kMenu) {
      return;
    }
    if (answer == RectifierAnswer::kYes) {
      result = ToSingle(static_cast<double>(result) / 2, where);
    }
  }
  conversion.result.Show(console, result);
  ReturnPrompt(console);
}

}  // namespace

// Returns when the user types M or presses ENTER at the closing prompt; what is shown next is left
// to the caller, here and in the five below.
void PeakFromRmsScreen(Console& console) {
  RunConversion(console, kPeakFromRms);
}
void PeakFromDcAverageScreen(Console& console) {
  RunConversion(console, kPeakFromDcAverage);
}
void RmsFromPeakScreen(Console& console) {
  RunConversion(console, kRmsFromPeak);
}
void RmsFromDcAverageScreen(Console& console) {
  RunConversion(console, kRmsFromDcAverage);
}
void DcAverageFromPeakScreen(Console& console) {
  RunConversion(console, kDcAverageFromPeak);
}
void DcAverageFromRmsScreen(Console& console) {
  RunConversion(console, kDcAverageFromRms);
}

}  // namespace quadrell
