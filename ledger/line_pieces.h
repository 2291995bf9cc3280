#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// Lines written straight into a piece of about 64 KiB, handed on whole to
// `write` each time it fills, so that a long text goes out in few large
// writes without ever being held whole. Each line is written at line(),
// which has room for `lineRoom` characters, and ended with done().
template <typename Write>
class LinePieces {
 public:
  static constexpr std::size_t pieceSize = 64 * 1024;

  LinePieces(std::size_t lineRoom, Write write) : piece_(pieceSize + lineRoom, ' '), write_(write) {}

  char* line() { return piece_.data() + size_; }
  void done(char* lineEnd) {
    size_ = static_cast<std::size_t>(lineEnd - piece_.data());
    if (size_ >= pieceSize) flush();
  }
  // A line of text already made, of at most `lineRoom` characters.
  void add(std::string_view text) { done(std::copy(text.begin(), text.end(), line())); }
  // Hands on what the piece holds, if anything.
  void flush() {
    if (size_ > 0) write_(std::string_view(piece_.data(), size_));
    size_ = 0;
  }

 private:
  std::string piece_;
  std::size_t size_ = 0;
  Write write_;
};
