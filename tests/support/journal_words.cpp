/*
 * Decodes two escaped spellings back to the bytes they stand for: backslash escapes in journal
 * text and hyphen escapes in Beancount names. Both walk the text once and copy plain characters;
 * std::stoul throws where it finds no number after an escape.
 */
#include "support/journal_words.h"

#include <cstdint>

std::string readJournalWord(std::string_view text) {
  std::string word;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '\\') {
      word += text[i++];
      continue;
    }
    // x takes 2 digits and gives one raw byte; u takes 4 and anything else 8, both giving a code
    // point to encode as UTF-8.
    const std::size_t digits = text[i + 1] == 'x' ? 2 : text[i + 1] == 'u' ? 4 : 8;
    const auto value = static_cast<std::uint32_t>(std::stoul(std::string(text.substr(i + 2, digits)), nullptr, 16));
    if (digits == 2) {
      word += static_cast<char>(value);
    } else if (value < 0x800) {
      word += static_cast<char>(0xC0 | (value >> 6));
      word += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
      word += static_cast<char>(0xE0 | (value >> 12));
      word += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
      word += static_cast<char>(0x80 | (value & 0x3F));
    } else {
      word += static_cast<char>(0xF0 | (value >> 18));
      word += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
      word += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
      word += static_cast<char>(0x80 | (value & 0x3F));
    }
    i += 2 + digits;
  }
  return word;
}

std::string readBeancountName(std::string_view name) {
  // The X that a name gets when the type does not start with a capital
  // other than X or a digit.
  if (name.starts_with('X')) name.remove_prefix(1);
  std::string type;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '-') {
      type += name[i];
      continue;
    }
    // The hyphen and its two digits make one byte: a-20b gives "a b".
    type += static_cast<char>(std::stoul(std::string(name.substr(i + 1, 2)), nullptr, 16));
    i += 2;
  }
  return type;
}
