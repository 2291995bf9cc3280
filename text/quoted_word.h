#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/shown_text.h"

// How a damage report shows a word: whole when it is short, otherwise its
// first 20 bytes and "...", so that one huge word never floods the screen;
// its control characters escaped, so that it never acts on the terminal.
inline std::string quotedWord(std::string_view word) {
  constexpr std::size_t longestQuote = 20;
  if (word.size() <= longestQuote) return '"' + shownText(word) + '"';
  std::size_t end = longestQuote;
  // Never split a UTF-8 character: back up over its continuation bytes.
  while (end > 0 && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) --end;
  return '"' + shownText(word.substr(0, end)) + "...\"";
}
