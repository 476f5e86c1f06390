// Standard input, output and error as the program expects to find them.
#pragma once

namespace quadrell {

struct ClosedDescriptors {
  bool input = false;
  bool output = false;
  bool error = false;
};

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null, so that
// no descriptor the program opens later (the signal pipe above all) can take
// its place and be read as the keyboard or written as the screen. Says
// which were closed.
ClosedDescriptors OpenStandardDescriptors() noexcept;

}  // namespace quadrell
