#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

// A word of at most Limit bytes, held inside the record so that a
// table of records never allocates per field. Longer text is refused, never
// cut short. The room after the word holds spaces, so that a writer can copy
// all Limit characters at once into a line and step on by the word's size.
template <std::size_t Limit>
class Word {
 public:
  static_assert(Limit < 256);
  static constexpr std::size_t limit = Limit;

  Word() { text_.fill(' '); }

  static std::optional<Word> from(std::string_view text) {
    if (text.size() > Limit) return std::nullopt;
    Word word;
    std::memcpy(word.text_.data(), text.data(), text.size());
    word.size_ = static_cast<std::uint8_t>(text.size());
    return word;
  }

  // For readers of long files: becomes the `size` characters at `text`, copied
  // eight at a time, so at least 16 characters from `text` on must be
  // readable. `size` is at most Limit.
  void assignRoomyText(const char* text, std::size_t size) {
    if constexpr (std::endian::native == std::endian::little && Limit <= 16) {
      // Each eight characters are kept up to the word's end and spaces after it.
      constexpr std::uint64_t spaces = 0x2020202020202020;
      for (std::size_t at = 0; at < Limit; at += 8) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, text + at, 8);
        const std::size_t kept = size > at ? size - at : 0;
        const std::uint64_t keep = kept >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * kept)) - 1;
        chunk = (chunk & keep) | (spaces & ~keep);
        std::memcpy(text_.data() + at, &chunk, Limit - at < 8 ? Limit - at : 8);
      }
    } else {
      for (std::size_t i = 0; i < Limit; ++i) text_[i] = i < size ? text[i] : ' ';
    }
    size_ = static_cast<std::uint8_t>(size);
  }

  std::string_view view() const { return {text_.data(), size_}; }
  // The word and the spaces after it, Limit characters in all.
  std::string_view padded() const { return {text_.data(), Limit}; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Copies the word and the spaces after it, Limit characters in all, and
  // returns the end of the word.
  char* writePadded(char* out) const {
    std::memcpy(out, text_.data(), Limit);
    return out + size_;
  }

  friend bool operator==(const Word& a, const Word& b) { return a.view() == b.view(); }

 private:
  std::array<char, Limit> text_;
  std::uint8_t size_ = 0;
};
