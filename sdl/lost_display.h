// A window whose X display goes away (the X server ended, the connection
// broke) ends as a hang-up: status 129 and one line of ours on standard
// error. Xlib reports the lost connection to its IO error handler and ends
// the process itself if the handler returns, so ours writes the line and
// ends the process there. Nothing of the window can be given back once its
// display is gone; the system closes the rest.
//
// Xlib is not linked: SDL loads it for its X11 driver, and the handler is
// set through that copy. On any other driver this does nothing.
#pragma once

#include <string>

namespace quadrell {

class LostDisplay {
 public:
  // After the window is open. `line` goes to standard error, a line end
  // added. One at a time per process.
  explicit LostDisplay(std::string line);
  // Puts Xlib's handler back.
  ~LostDisplay();
  LostDisplay(const LostDisplay&) = delete;
  LostDisplay& operator=(const LostDisplay&) = delete;

  // True when the handler is set (SDL's driver is X11).
  bool watching() const { return xlib_ != nullptr; }

 private:
  // Xlib's types stay in the source, whose macros would clash with ours.
  using AnyFunction = void (*)();

  std::string line_;
  void* xlib_ = nullptr;
  AnyFunction previous_ = nullptr;
};

}  // namespace quadrell
