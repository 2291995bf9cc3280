#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "files/checksum.h"

// Whitespace as stream extraction knows it: space, tab, line end, vertical
// tab, form feed and carriage return.
constexpr bool isWordSeparator(char c) {
  // Every separator is a control character or the space, so one comparison
  // settles the letters and digits that make up almost all of a file.
  return static_cast<unsigned char>(c) <= ' ' &&
         (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f');
}

// Whether a separator ends a line, given the byte before it: a line feed, a
// carriage return, and the two in that order each end one line, so that a
// line is counted alike whatever system's editor ended it.
constexpr int endsALine(char c, char before) { return c == '\r' || (c == '\n' && before != '\r'); }

// The UTF-8 byte-order mark some editors put at the start of a text file.
inline constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Splits text into whitespace-separated words, as stream extraction does:
// spaces, tabs, carriage returns and line ends all separate words and mean
// nothing else. Keeps count of the line each word starts on. A byte-order
// mark at the very start of the text is read as nothing.
class TokenScanner {
 public:
  // Small enough to stay in the processor's cache while it is split into words.
  static constexpr std::size_t largestPiece = 256 * 1024;
  // No field of any file is longer. A longer word is kept only this far and
  // the rest of it is skipped, so that one huge word is read in time and
  // memory that do not grow with it.
  static constexpr std::size_t longestWord = 64;

  struct Token {
    std::string_view text;
    int line = 0;
    bool cut = false;  // the word was longer than longestWord: text holds its start only
  };

  explicit TokenScanner(std::string_view text) : text_(text) {
    if (text_.starts_with(byteOrderMark)) position_ = byteOrderMark.size();
  }
  // Reads the words from a stream piece by piece, so that a long file is
  // never held whole. A word's text then lasts only until the next call.
  // Given the stream's expected size, a short file takes a piece of its own
  // size rather than a whole one.
  explicit TokenScanner(std::istream& source, std::size_t expectedSize = largestPiece)
      : source_(&source), pieceSize_(std::clamp(expectedSize + 1, smallestPiece, largestPiece)) {}

  // Inline, as the readers of long files call it for every field.
  std::optional<Token> next() {
    if (skippingWord_) skipRestOfWord();
    std::size_t position = position_;
    while (true) {
      while (position < text_.size() && isWordSeparator(text_[position])) {
        line_ += endsALine(text_[position], position > 0 ? text_[position - 1] : beforePiece_);
        ++position;
      }
      if (position == text_.size()) {
        if (readMore(position)) {
          position = 0;
          continue;
        }
        position_ = text_.size();
        return std::nullopt;
      }
      const std::size_t start = position;
      while (position < text_.size() && !isWordSeparator(text_[position])) ++position;
      if (position - start > longestWord) return cutWord(start, position);
      // A word that reaches the end of a piece may go on in the next one.
      if (position == text_.size() && readMore(start)) {
        position = 0;
        continue;
      }
      position_ = position;
      return Token{text_.substr(start, position - start), line_};
    }
  }

  // Adds every byte read from the stream from now on to the checksum, and
  // counts them; readRest() adds what the stream still holds after the
  // last word a reader took.
  void addReadBytesTo(Checksum& checksum) { checksum_ = &checksum; }
  void readRest();
  std::uint64_t bytesRead() const { return bytesRead_; }

  // For readers with a fast path for the usual layout: the text not yet
  // scanned, and a way to move past what such a reader took from it. Not
  // for use after a cut word, which ends every reader.
  std::string_view unscanned() const { return text_.substr(position_); }
  void skip(std::size_t length, int lineEnds) {
    position_ += length;
    line_ += lineEnds;
  }
  // The line the scan has reached.
  int line() const { return line_; }

 private:
  // Large enough that the first piece holds a whole byte-order mark.
  static constexpr std::size_t smallestPiece = 64;

  // Keeps the text from `keepFrom` on and reads the next piece of the stream
  // after it. False when there is no text left to scan.
  bool readMore(std::size_t keepFrom);
  // The start of a word too long for any field; the rest of it is skipped
  // at the next call.
  Token cutWord(std::size_t start, std::size_t scannedTo);
  void skipRestOfWord();
  void countRead(std::string_view piece);

  std::string_view text_;
  char beforePiece_ = 0;  // the last byte of the piece before this one, for a line end split between them
  std::size_t position_ = 0;
  int line_ = 1;
  bool skippingWord_ = false;
  std::istream* source_ = nullptr;
  std::size_t pieceSize_ = largestPiece;
  std::string buffer_;
  bool sourceDone_ = false;
  bool firstPiece_ = true;
  Checksum* checksum_ = nullptr;
  std::uint64_t bytesRead_ = 0;
};
