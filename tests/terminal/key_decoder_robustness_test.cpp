// Faults found by fuzzing the key decoder, kept as regressions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/key_decoder.h"

namespace quadrell {
namespace {

using Keys = std::vector<Key>;

Keys Drain(KeyDecoder& decoder) {
  Keys keys;
  while (const std::optional<Key> key = decoder.Next()) {
    keys.push_back(*key);
  }
  return keys;
}

Keys InReadsOf(std::string_view bytes, std::size_t readSize) {
  KeyDecoder decoder;
  Keys keys;
  for (std::size_t at = 0; at < bytes.size(); at += readSize) {
    decoder.Add(bytes.substr(at, readSize));
    const Keys some = Drain(decoder);
    keys.insert(keys.end(), some.begin(), some.end());
  }
  decoder.Timeout();
  const Keys rest = Drain(decoder);
  keys.insert(keys.end(), rest.begin(), rest.end());
  return keys;
}

// An overlong sequence is skipped rather than held once it passes the held
// length; the skipping must end where the sequence read whole ends: a
// parameter byte after an intermediate, or an intermediate in SS3, breaks
// it off and is typed.
TEST(KeyDecoderRobustness, AnOverlongSequenceEndsAtTheSameByteWhateverTheReads) {
  std::string longParameters;
  for (int i = 0; i < 20; ++i) {
    longParameters += "1;";
  }
  const std::string cases[] = {
      "\x1b[" + longParameters + "+;1!x",
      "\x1b[" + longParameters + "!!1A",
      "\x1bO" + longParameters + "!x",
      "\x1b[" + longParameters + "\x1b[A",
      // After an ESC: Alt with a whole sequence, or Esc before a broken one.
      "\x1b\x1b[" + longParameters + "Q",
      "\x1b\x1b[" + longParameters + "\x01",
      "\x1b\x1bO" + longParameters + "!",
      // Zeros before 201 still read as the end of a paste, but too late.
      "\x1b[" + std::string(28, '0') + "201~",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.substr(bytes.size() - 5));
    EXPECT_EQ(InReadsOf(bytes, 1), InReadsOf(bytes, bytes.size()));
  }
}

// A key string that is only the start of a sequence is not taken: after an
// Esc, the overlong sequence it begins would read as that key in one piece
// and as junk byte by byte.
TEST(KeyDecoderRobustness, AKeyStringThatIsNoWholeSequenceIsNotTaken) {
  std::string bytes = "\x1b\x1b[1";
  for (int i = 0; i < 15; ++i) {
    bytes += ";1";
  }
  bytes += "\xac";
  const auto decode = [&bytes](std::size_t readSize) {
    KeyDecoder decoder;
    decoder.UseKeyStrings({{"\x1b[1", Key::Extended(ExtendedKey::kHome)},
                           {"\x1b[3~", Key::Extended(ExtendedKey::kDelete)}});
    Keys keys;
    for (std::size_t at = 0; at < bytes.size(); at += readSize) {
      decoder.Add(bytes.substr(at, readSize));
    }
    decoder.Timeout();
    return Drain(decoder);
  };
  EXPECT_EQ(decode(1), decode(bytes.size()));
}

}  // namespace
}  // namespace quadrell
