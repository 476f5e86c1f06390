// The system's own words for an error code, for the line that says why the
// console could not be used.
#pragma once

#include <windows.h>

#include <string>

namespace quadrell {

// In UTF-8, without the message's closing full stop and line end; the code
// itself when the system has no words for it.
std::string SystemMessage(DWORD error);

// The same for the calling thread's last error.
inline std::string LastSystemMessage() {
  return SystemMessage(GetLastError());
}

}  // namespace quadrell
