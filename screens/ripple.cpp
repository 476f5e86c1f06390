#include "screens/ripple.h"

#include "console/number_text.h"
#include "screens/blocks.h"
#include "screens/messages.h"

namespace quadrell {
namespace {

constexpr Panel kPanel{20, 44};

const ConversionScreen kFrame{"                 AC RIPPLE                  ", 5, 20};
const ValueField kFrequency{7,       kPanel, " The input frequency (in hertz)=            ",
                            53,      9,      kNegative42,
                            kZero42, true,   "input frequency"};
const ValueField kPulses{9,       kPanel, " Number of pulses rectified per cycle=      ",
                         59,      3,      kNegative42,
                         kZero42, false,  "pulses per cycle"};
const ValueField kPhases{11,      kPanel, " Number of phases=                          ",
                         39,      8,      kNegative42,
                         kZero42, false,  "number of phases"};
const ResultLine kResult{14, kPanel, "       Ripple Frequency=                    ", 45, true};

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
  kResult.Show(console, ToSingle(product, "ripple frequency"));
  ReturnPrompt(console);
}

}  // namespace quadrell
