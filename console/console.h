// The pair every screen procedure works with: the device for keys and the
// text screen for drawing.
#pragma once

namespace quadrell {

class ConsoleDevice;
class TextScreen;

struct Console {
  ConsoleDevice& device;
  TextScreen& screen;
};

}  // namespace quadrell
