#pragma once

#include <charconv>
#include <cstdint>
#include <ostream>
#include <string>

// Text made for an output stream in pieces of about a mebibyte, so a long
// export is never held whole. Append to text() and call written() after
// each transaction.
class OutputPieces {
 public:
  explicit OutputPieces(std::ostream& out) : out_(out) { text_.reserve(pieceSize + pieceSize / 8); }
  std::string& text() { return text_; }
  void written() {
    if (text_.size() >= pieceSize) writePiece();
  }
  // Writes what is left and flushes; false when any of it could not be written.
  [[nodiscard]] bool finish() {
    writePiece();
    out_.flush();
    return static_cast<bool>(out_);
  }

 private:
  static constexpr std::size_t pieceSize = std::size_t{1} << 20;
  void writePiece() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

  std::ostream& out_;
  std::string text_;
};

// A transaction's number in decimal, added to `out`.
inline void appendNumber(std::string& out, std::int32_t number) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}
