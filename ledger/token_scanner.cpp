#include "ledger/token_scanner.h"

bool isWordSeparator(char c) {
  return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::optional<TokenScanner::Token> TokenScanner::next() {
  while (position_ < text_.size() && isWordSeparator(text_[position_])) {
    if (text_[position_] == '\n') ++line_;
    ++position_;
  }
  if (position_ == text_.size()) return std::nullopt;
  const std::size_t start = position_;
  while (position_ < text_.size() && !isWordSeparator(text_[position_])) ++position_;
  return Token{text_.substr(start, position_ - start), line_};
}
