#pragma once

#include <optional>
#include <string_view>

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

  std::optional<Token> next();
  // The line the scanner has reached: that of the last word, or beyond.
  int line() const { return line_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  int line_ = 1;
};

bool isWordSeparator(char c);
