// Any bytes from the keyboard: the decoder never crashes; the keys do not
// depend on how the bytes were split into reads (all at once, at a point
// taken from the input, byte by byte, with keys taken out in between or
// not); and a pause at the end resolves everything, so no byte is held
// for ever. Pauses at random places must also leave nothing held. Half the
// inputs are read with a terminal's own key strings joining the tables.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"

namespace quadrell {
namespace {

[[noreturn]] void Fail(const char* what, std::string_view bytes) {
  std::fprintf(stderr, "FAILED: %s\nbytes (%zu): ", what, bytes.size());
  for (const char c : bytes) {
    std::fprintf(stderr, "\\x%02x", static_cast<unsigned char>(c));
  }
  std::fprintf(stderr, "\n");
  std::abort();
}

// Key strings as a terminal entry gives them, some of them prefixes of
// others and of the built-in sequences.
KeyDecoder MakeDecoder(bool withKeyStrings) {
  KeyDecoder decoder;
  if (withKeyStrings) {
    decoder.UseKeyStrings({
        {"\x1b[2~", Key::Extended(ExtendedKey::kInsert)},
        {"\x1b[3~", Key::Extended(ExtendedKey::kDelete)},
        {"\x1b[3;2~", Key::Extended(ExtendedKey::kOther)},
        {"\x1b[[A", Key::Extended(ExtendedKey::kF1)},
        {"\x1bOD", Key::Extended(ExtendedKey::kLeft)},
        {"\x1b[1;5D", Key::Extended(ExtendedKey::kCtrlLeft)},
        {"\x1b[1", Key::Extended(ExtendedKey::kHome)},
    });
  }
  return decoder;
}

void Drain(KeyDecoder& decoder, std::vector<Key>& keys) {
  while (const std::optional<Key> key = decoder.Next()) {
    keys.push_back(*key);
  }
}

// Feeds the reads in order, then the pause; takes keys after every read
// when `eager`, else only at the end.
std::vector<Key> Decode(const std::vector<std::string_view>& reads, bool eager,
                        std::string_view bytes, bool withKeyStrings) {
  KeyDecoder decoder = MakeDecoder(withKeyStrings);
  std::vector<Key> keys;
  for (const std::string_view read : reads) {
    decoder.Add(read);
    if (eager) {
      Drain(decoder, keys);
    }
  }
  decoder.Timeout();
  if (decoder.Incomplete()) {
    Fail("bytes are still held after the pause", bytes);
  }
  Drain(decoder, keys);
  return keys;
}

void CheckKeys(const std::vector<Key>& keys, std::string_view bytes) {
  for (const Key key : keys) {
    if (!key.IsChar() &&
        (key.extended() == ExtendedKey::kNone ||
         static_cast<int>(key.extended()) > static_cast<int>(ExtendedKey::kOther))) {
      Fail("a key outside the known keys", bytes);
    }
  }
}

}  // namespace
}  // namespace quadrell

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quadrell;
  if (size == 0) {
    return 0;
  }
  // The first byte picks a split point and where pauses fall; the rest is
  // what the terminal sent.
  const std::uint8_t control = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  const bool keyStrings = (control & 2) != 0;
  const std::vector<Key> whole = Decode({bytes}, false, bytes, keyStrings);
  CheckKeys(whole, bytes);

  const std::size_t split = bytes.empty() ? 0 : (control * 131u) % (bytes.size() + 1);
  if (Decode({bytes.substr(0, split), bytes.substr(split)}, control & 1, bytes, keyStrings) !=
      whole) {
    Fail("splitting the bytes in two changed the keys", bytes);
  }
  std::vector<std::string_view> single;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    single.push_back(bytes.substr(i, 1));
  }
  if (Decode(single, true, bytes, keyStrings) != whole) {
    Fail("feeding the bytes one by one changed the keys", bytes);
  }

  // Pauses between reads change what the bytes mean, but never leave a
  // byte held once the last pause has passed.
  KeyDecoder paused = MakeDecoder(keyStrings);
  const std::size_t step = control % 7 + 1;
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    paused.Add(bytes.substr(at, step));
    if ((at / step + control) % 3 == 0) {
      paused.Timeout();
    }
    while (paused.Next()) {
    }
  }
  paused.Timeout();
  if (paused.Incomplete()) {
    Fail("bytes are still held after pauses", bytes);
  }
  return 0;
}
