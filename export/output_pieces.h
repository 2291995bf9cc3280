#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "text/shown_text.h"

// Text made for an output stream in pieces of about a mebibyte, so a long
// export is never held whole. Append to text() and call written() after
// each transaction. Text whose only control characters are its line ends
// may be meant for a terminal of a charset: then each piece is shown as that
// terminal reads it (in a single-byte charset, the bytes 0x80-0x9F of UTF-8
// letters escaped).
class OutputPieces {
 public:
  explicit OutputPieces(std::ostream& out, std::optional<Charset> terminal = std::nullopt)
      : out_(out), terminal_(terminal) {
    text_.reserve(pieceSize + pieceSize / 8);
  }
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
    if (terminal_) text_ = shownLines(text_, *terminal_);
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

  std::ostream& out_;
  std::optional<Charset> terminal_;
  std::string text_;
};

// A transaction's number in decimal, added to `out`.
inline void appendNumber(std::string& out, std::int32_t number) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}
