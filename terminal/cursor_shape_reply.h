// Picks the terminal's answer to the cursor-shape question (DECRQSS for
// DECSCUSR: ESC P 1 $ r Ps SP q ESC \) out of the keyboard bytes. Every
// byte that is not part of the answer is passed on as a key byte, in order.
// Pure: it is fed bytes and told when a pause happened.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quadrell {

// The question the console sends at start.
inline constexpr std::string_view kCursorShapeQuestion = "\033P$q q\033\\";

class CursorShapeReply {
 public:
  // The question was sent: from now on an answer is looked for.
  void Expect() { expecting_ = true; }
  bool expecting() const { return expecting_; }

  // The key bytes among `bytes`. An Esc that may begin the answer is held
  // until the bytes after it show what it is.
  std::string Filter(std::string_view bytes);
  // True while bytes are held that might begin the answer.
  bool Holding() const { return !held_.empty(); }
  // A pause: the held bytes were not the answer after all.
  std::string Release();

  // The sequence that gives the terminal's shape back, once it answered:
  // for example "\033[2 q". Empty before an answer, and after an answer
  // that names no shape.
  const std::string& restore() const { return restore_; }
  bool answered() const { return answered_; }

 private:
  enum class Match { kPrefix, kComplete, kNo };
  Match Check() const;
  void Take();

  bool expecting_ = false;
  bool answered_ = false;
  std::string held_;
  std::string restore_;
};

}  // namespace quadrell
