#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// A word of at most Limit characters, held inside the record so that a
// table of records never allocates per field. Longer text is refused, never
// cut short.
template <std::size_t Limit>
class Word {
 public:
  static_assert(Limit < 256);
  static constexpr std::size_t limit = Limit;

  Word() = default;

  static std::optional<Word> from(std::string_view text) {
    if (text.size() > Limit) return std::nullopt;
    Word word;
    for (std::size_t i = 0; i < text.size(); ++i) word.text_[i] = text[i];
    word.size_ = static_cast<std::uint8_t>(text.size());
    return word;
  }

  std::string_view view() const { return {text_.data(), size_}; }
  bool empty() const { return size_ == 0; }

  friend bool operator==(const Word& a, const Word& b) { return a.view() == b.view(); }

 private:
  std::array<char, Limit> text_{};
  std::uint8_t size_ = 0;
};
