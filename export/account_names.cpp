#include "export/account_names.h"

#include <cstdint>
#include <optional>

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

void appendHex(std::string& out, std::uint32_t value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += hexDigits[(value >> shift) & 0xF];
}

bool keptAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '/';
}

// Characters beyond ASCII that either tool could take for a space or a line
// end, or that show nothing or act on the text around them.
bool escapedCodePoint(std::uint32_t c) {
  if (c <= 0xA0 || c == 0xAD || c == 0x061C || c == 0x1680 || c == 0x180E) return true;
  if ((c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F)) return true;
  if (c == 0x3000 || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB)) return true;
  if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return true;  // noncharacters
  return c >= 0xE0000 && c <= 0xE007F;                                      // tag characters
}

struct Utf8Character {
  std::uint32_t codePoint;
  std::size_t size;
};

// The UTF-8 character at the start of `text` in its shortest form, or
// nothing when the bytes there are not one.
std::optional<Utf8Character> utf8At(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t size = 0;
  std::uint32_t codePoint = 0;
  std::uint32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2, codePoint = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3, codePoint = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4, codePoint = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < size) return std::nullopt;
  for (std::size_t i = 1; i < size; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return std::nullopt;
  return Utf8Character{codePoint, size};
}

}  // namespace

std::string journalWord(std::string_view word) {
  std::string text;
  appendJournalWord(text, word);
  return text;
}

void appendJournalWord(std::string& text, std::string_view word) {
  for (std::size_t i = 0; i < word.size();) {
    const auto c = static_cast<unsigned char>(word[i]);
    if (keptAscii(c)) {
      text += word[i++];
      continue;
    }
    const auto character = c < 0x80 ? std::nullopt : utf8At(word.substr(i));
    if (!character) {
      text += "\\x";
      appendHex(text, c, 2);
      ++i;
    } else if (escapedCodePoint(character->codePoint)) {
      const bool wide = character->codePoint > 0xFFFF;
      text += wide ? "\\U" : "\\u";
      appendHex(text, character->codePoint, wide ? 8 : 4);
      i += character->size;
    } else {
      text.append(word.substr(i, character->size));
      i += character->size;
    }
  }
}
