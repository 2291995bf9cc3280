#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Whitespace as stream extraction knows it: space, tab, line end, vertical
// tab, form feed and carriage return.
constexpr bool isWordSeparator(char c) {
  // Every separator is a control character or the space, so one comparison
  // settles the letters and digits that make up almost all of a file.
  return static_cast<unsigned char>(c) <= ' ' &&
         (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f');
}

// Splits text into whitespace-separated words, as stream extraction does:
// spaces, tabs, carriage returns and line ends all separate words and mean
// nothing else. Keeps count of the line each word starts on.
class TokenScanner {
 public:
  struct Token {
    std::string_view text;
    int line = 0;
  };

  explicit TokenScanner(std::string_view text) : text_(text) {}

  // Inline, as the readers of long files call it for every field.
  std::optional<Token> next() {
    const std::size_t size = text_.size();
    std::size_t position = position_;
    while (position < size && isWordSeparator(text_[position])) {
      if (text_[position] == '\n') ++line_;
      ++position;
    }
    if (position == size) {
      position_ = position;
      return std::nullopt;
    }
    const std::size_t start = position;
    while (position < size && !isWordSeparator(text_[position])) ++position;
    position_ = position;
    return Token{text_.substr(start, position - start), line_};
  }

  // The line the scanner has reached: that of the last word, or beyond.
  int line() const { return line_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  int line_ = 1;
};
