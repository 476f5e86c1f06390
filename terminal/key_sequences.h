// Which key each escape sequence stands for: the tables of the xterm,
// VT220, rxvt and Linux console spellings. KeyDecoder finds where a
// sequence starts and ends; these say what it means.
#pragma once

#include <string_view>

#include "console/console_device.h"

namespace quadrell {

// CSI (introducer '[') or SS3 ('O') with its parameter bytes and final
// byte. Unknown sequences, and keys with modifiers other than Ctrl, are
// ExtendedKey::kOther.
Key KeyOfSequence(char introducer, std::string_view parameters, char final);
// The Linux console's F1-F5: CSI [ A .. CSI [ E.
Key LinuxFunctionKey(char final);
// Bracketed paste markers (CSI 200 ~, CSI 201 ~), which are no key.
bool IsPasteMarker(std::string_view parameters);

}  // namespace quadrell
