// What a value has worked out and remembers to save working it out again,
// kept off the value itself: a copy starts with none of it. A dialect is
// passed by value while the device is made, and its tables of weighed
// moves and colour changes would otherwise be copied (and take the
// stack's room) each time; they are made on first use, where the renderer
// keeps its dialect.
#pragma once

#include <memory>

namespace quadrell {

template <typename Memory>
class ForgetfulMemory {
 public:
  ForgetfulMemory() = default;
  ForgetfulMemory(const ForgetfulMemory& /*other*/) noexcept {}
  ForgetfulMemory& operator=(const ForgetfulMemory& other) noexcept {
    if (this != &other) {
      memory_.reset();
    }
    return *this;
  }
  ForgetfulMemory(ForgetfulMemory&&) noexcept = default;
  ForgetfulMemory& operator=(ForgetfulMemory&&) noexcept = default;
  ~ForgetfulMemory() = default;

  // Made, all zero, on first use.
  Memory& operator*() const {
    if (!memory_) {
      memory_ = std::make_unique<Memory>();
    }
    return *memory_;
  }
  Memory* operator->() const { return &**this; }

 private:
  mutable std::unique_ptr<Memory> memory_;
};

}  // namespace quadrell
