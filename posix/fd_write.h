// Writing a whole buffer to a descriptor, whatever the kernel takes at a
// time. Uses only calls that are safe inside a signal handler.
#pragma once

#include <cstddef>
#include <string_view>

namespace quadrell {

// Writes every byte, going on after partial writes, interruptions and a
// descriptor that is not ready yet. False (errno says why) when the other
// end is gone or the descriptor fails.
bool WriteAll(int fd, const char* data, std::size_t size) noexcept;
inline bool WriteAll(int fd, std::string_view bytes) noexcept {
  return WriteAll(fd, bytes.data(), bytes.size());
}

}  // namespace quadrell
