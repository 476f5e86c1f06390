// Singles as the program shows them.
#pragma once

#include "console/text_screen.h"

namespace quadrell {

// The display text of a single: a sign position, then up to 7 significant
// digits in fixed or scientific form. 2 to 13 characters.
Text NumberImage(float value);

// The image and one blank, written with the fit rule of WriteItem.
void WriteNumber(TextScreen& screen, float value);
// WriteNumber, then a line end.
void WriteNumberLine(TextScreen& screen, float value);

}  // namespace quadrell
