/*
 * Turns a ledger word into text in which spaces, control characters and other troublesome
 * characters are escaped. appendJournalWord walks the word once: it copies runs of kept ASCII
 * whole, and decodes what lies between them to copy or escape it one character at a time.
 */
#include "export/account_names.h"

#include <cstdint>

#include "text/shown_text.h"

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// Writes exactly the given number of digits, highest first, so an escape needs no end mark: 0x3A
// with 2 digits gives 3a, 0xA0 with 4 gives 00a0.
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
  if (c == 0x3000 || formatCharacter(c)) return true;
  // The mask finds the last two code points of each plane, such as U+FFFE and U+1FFFF.
  if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return true;  // noncharacters
  return c >= 0xE0000 && c <= 0xE007F;                                      // tag characters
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
      const std::size_t start = i;
      while (i < word.size() && keptAscii(static_cast<unsigned char>(word[i]))) ++i;
      text.append(word.substr(start, i - start));
      continue;
    }
    const DecodedCharacter character = decodeUtf8(word.substr(i));
    // A byte that starts no valid character is escaped alone and decoding resumes at the next
    // byte, so valid characters after it are kept.
    if (c < 0x80 || character.length == 0) {
      text += "\\x";
      appendHex(text, c, 2);
      ++i;
    } else if (escapedCodePoint(character.codePoint)) {
      const bool wide = character.codePoint > 0xFFFF;
      text += wide ? "\\U" : "\\u";
      appendHex(text, character.codePoint, wide ? 8 : 4);
      i += character.length;
    } else {
      text.append(word.substr(i, character.length));
      i += character.length;
    }
  }
}
