#include "win32/system_message.h"

#include <array>
#include <string_view>

namespace quadrell {

std::string SystemMessage(DWORD error) {
  std::array<wchar_t, 512> words{};
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                     words.data(), static_cast<DWORD>(words.size()), nullptr);
  if (length == 0) {
    return "error " + std::to_string(error);
  }
  std::wstring_view text(words.data(), length);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                           text.back() == L'.')) {
    text.remove_suffix(1);
  }
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string message(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), message.data(), size,
                      nullptr, nullptr);
  return message;
}

}  // namespace quadrell
