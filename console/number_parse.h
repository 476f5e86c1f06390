// Numbers as the user types them: typed text to double, double to single.
#pragma once

#include <string_view>

namespace quadrell {

// The value of the number at the start of `text` (after blanks, tabs and
// line feeds), or 0 when no number begins there. Ends the run with the
// fatal stop "Overflow" beyond the double range and "Type mismatch" for a
// type suffix that does not fit; `place` names what was being read.
double ParseNumber(std::string_view text, std::string_view place);

// The nearest single, ties to even. Ends the run with "Overflow" when the
// magnitude reaches 2^128 - 2^103; `place` names what was being stored.
float ToSingle(double value, std::string_view place);
// The same for a product formed with a 64-bit mantissa.
float ToSingle(long double value, std::string_view place);

}  // namespace quadrell
