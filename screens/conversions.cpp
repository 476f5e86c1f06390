#include "screens/conversions.h"

#include <optional>
#include <string>

#include "console/number_text.h"
#include "screens/blocks.h"
#include "screens/messages.h"

namespace quadrell {
namespace {

struct Conversion {
  ConversionScreen frame;
  ValueField field;
  float factor;
  std::optional<RectifierQuestion> question;
  ResultLine result;
  std::string_view resultName;
};

constexpr Panel kWide{18, 47};
constexpr Panel kMedium{18, 44};
constexpr Panel kNarrow{19, 43};

constexpr RectifierQuestion kMediumQuestion{kMedium, kQuestionLine1Medium, kQuestionLine2Medium,
                                            kWrongAnswer39, kContinue38};
constexpr RectifierQuestion kWideQuestion{kWide, kQuestionLine1Wide, kQuestionLine2Wide,
                                          kWrongAnswer42, kContinue41};

const Conversion kPeakFromRms{
    {"               PEAK FROM RMS                ", 7, 18},
    {9, kMedium, " The RMS value (the number only)=           ", 52, 6, kNegative42, kZero41, true,
     "RMS value"},
    1.414F,
    std::nullopt,
    {12, kMedium, "            Peak=                           ", 36, false},
    "PEAK",
};

const Conversion kRmsFromPeak{
    {"               RMS FROM PEAK               ", 7, 19},
    {9, kNarrow, " The PEAK value (the number only)=         ", 54, 6, kNegative42, kZero42, true,
     "PEAK value"},
    0.7072136F,
    std::nullopt,
    {12, kNarrow, "           RMS=                            ", 35, false},
    "RMS",
};

const Conversion kPeakFromDcAverage{
    {"            PEAK FROM DC AVERAGE            ", 7, 18},
    {9, kMedium, " DC Average (the number only)=              ", 49, 6, kNegative39, kZero39, true,
     "DC average"},
    1.2726F,
    kMediumQuestion,
    {15, kMedium, "          PEAK=                             ", 34, false},
    "PEAK",
};

const Conversion kRmsFromDcAverage{
    {"            RMS FROM DC AVERAGE             ", 7, 18},
    {9, kMedium, " DC Average (the number only)=              ", 49, 6, kNegative39, kZero39, true,
     "DC average"},
    1.1111112F,
    kMediumQuestion,
    {15, kMedium, "           RMS=                             ", 34, false},
    "RMS",
};

const Conversion kDcAverageFromPeak{
    {"             DC AVERAGE FROM PEAK              ", 7, 18},
    {9, kWide, " The PEAK value (the number only)=             ", 53, 6, kNegative42, kZero42, true,
     "PEAK value"},
    0.6364922F,
    kWideQuestion,
    {15, kWide, "        DC avg=                                ", 34, false},
    "DC average",
};

const Conversion kDcAverageFromRms{
    {"              DC AVERAGE FROM RMS              ", 7, 18},
    {9, kWide, " The RMS value (the number only)=              ", 52, 6, kNegative42, kZero42, true,
     "RMS value"},
    0.9F,
    kWideQuestion,
    {15, kWide, "        DC avg=                                ", 34, false},
    "DC average",
};

void RunConversion(Console& console, const Conversion& conversion) {
  conversion.frame.Open(console);
  const FieldAnswer value = conversion.field.Ask(console);
  if (!value) {
    return;
  }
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
