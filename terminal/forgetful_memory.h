// What a value has worked out and remembers to save working it out again,
// kept off the value itself: a copy starts with none of it. A dialect is
// passed by value while the device is made, and its tables of weighed
// moves and colour changes would otherwise be copied (and take the
// stack's room) each time; they are made on first use, where the renderer
// keeps its dialect.
#pragma once

#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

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
      memory_ = Made();
    }
    return *memory_;
  }
  Memory* operator->() const { return &**this; }

 private:
  // Plain tables come zeroed from calloc: memory fresh from the system is
  // zero already, so only the pages a table uses are ever touched.
  static constexpr bool kPlain =
      std::is_trivially_default_constructible_v<Memory> && std::is_trivially_destructible_v<Memory>;
  struct Release {
    void operator()(Memory* memory) const noexcept {
      if constexpr (kPlain) {
        std::free(memory);
      } else {
        delete memory;
      }
    }
  };
  using Owned = std::unique_ptr<Memory, Release>;

  static Owned Made() {
    if constexpr (kPlain) {
      void* room = std::calloc(1, sizeof(Memory));
      if (room == nullptr) {
        throw std::bad_alloc();
      }
      return Owned(static_cast<Memory*>(room));
    } else {
      return Owned(new Memory());
    }
  }

  mutable Owned memory_;
};

}  // namespace quadrell
