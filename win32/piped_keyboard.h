// A keyboard that is a file or a pipe (or nothing at all): its bytes are
// the keys (piped_keys), and its end is the end of the input. Neither can
// be waited on with the console's handles: the device looks again and
// again at a pipe that is open and empty, and where a pipe cannot be looked
// into (wine's pipes from Unix), the read itself waits.
#pragma once

#include <windows.h>

#include <optional>

#include "console/device.h"
#include "win32/piped_keys.h"

namespace quadrell {

class PipedKeyboard {
 public:
  explicit PipedKeyboard(HANDLE in);

  // The keys of what has come so far, and the end once, with the keys
  // before it. Waits only where nothing can say whether a read would.
  Input Read();
  // Drops what has come so far; the end, if it came meanwhile.
  std::optional<Stop> Discard();
  // How long a wait for more may take before it looks again; INFINITE
  // once nothing more will come.
  DWORD LookAgainAfter() const;

 private:
  // Reads one piece into the decoder; false once nothing more is there now.
  bool ReadPiece(Input& input);
  // True when a pipe holds nothing at the moment, or cannot say.
  bool NothingWaiting();
  void End(Input& input, Stop stop);

  HANDLE in_;
  bool isPipe_;
  bool canLook_;
  bool ended_ = false;
  PipedKeys keys_;
};

}  // namespace quadrell
