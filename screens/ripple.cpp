/*
 * Asks for three values in turn, multiplies them and shows the product in hertz. The fields and
 * the result line are fixed descriptions that share one panel; the screen function only sets the
 * order in which they are used. An empty answer at any field ends the screen at once, without a
 * result. With 60 hertz, 2 pulses and 3 phases it shows 360.
 */
#include "screens/ripple.h"

#include "console/number_parse.h"
#include "screens/blocks.h"
#include "screens/messages.h"

namespace quadrell {
namespace {

// Labels are padded to this width. Each field column leaves one blank after the label's "=": the
// frequency label's text ends in column 51 and its field starts in column 53.
constexpr Panel kPanel{.column = 20, .width = 44};

const ConversionScreen kFrame{
    .title = "                 AC RIPPLE                  ",
    .titleRow = 5,
    .titleColumn = 20,
};
const ValueField kFrequency{
    .labelRow = 7,
    .panel = kPanel,
    .label = " The input frequency (in hertz)=            ",
    .fieldColumn = 53,
    .fieldWidth = 9,
    .negativeMessage = kNegative42,
    .zeroMessage = kZero42,
    .firstOfScreen = true,
    .name = "input frequency",
};
const ValueField kPulses{
    .labelRow = 9,
    .panel = kPanel,
    .label = " Number of pulses rectified per cycle=      ",
    .fieldColumn = 59,
    .fieldWidth = 3,
    .negativeMessage = kNegative42,
    .zeroMessage = kZero42,
    .firstOfScreen = false,
    .name = "pulses per cycle",
};
const ValueField kPhases{
    .labelRow = 11,
    .panel = kPanel,
    .label = " Number of phases=                          ",
    .fieldColumn = 39,
    .fieldWidth = 8,
    .negativeMessage = kNegative42,
    .zeroMessage = kZero42,
    .firstOfScreen = false,
    .name = "number of phases",
};
const ResultLine kResult{
    .row = 14,
    .panel = kPanel,
    .label = "       Ripple Frequency=                    ",
    .valueColumn = 45,
    .inHertz = true,
};

}  // namespace

void RippleFrequencyScreen(Console& console) {
  kFrame.Open(console);
  const FieldAnswer frequency = kFrequency.Ask(console);
  if (!frequency) {
    return;
  }
  const FieldAnswer pulses = kPulses.Ask(console);
  if (!pulses) {
    return;
  }
  const FieldAnswer phases = kPhases.Ask(console);
  if (!phases) {
    return;
  }
  // Formed with a 64-bit mantissa; only the final product is rounded to a single.
  const long double product = static_cast<long double>(*frequency) * *pulses * *phases;
  // All three answers hold a value here, since an empty one has already returned; the dereferences
  // above depend on that.
  kResult.Show(console, ToSingle(product, "ripple frequency"));
  ReturnPrompt(console);
}

}  // namespace quadrell
