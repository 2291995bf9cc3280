#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "text/charset.h"

// Text from outside the program (words from the data files, paths, link
// targets, the system's words for a failure, arguments) as it may reach a
// terminal: every control character is shown as a visible escape, so that it
// can neither act on the terminal nor hide from the reader, and the escape
// widens the row so that the oddity shows.
//
// How a terminal reads the bytes depends on its character set (Charset in
// text/charset.h). Control characters are the bytes 0x00-0x1F and 0x7F in
// every one. Where the text is read as UTF-8 they are also the C1 controls
// U+0080-U+009F, every format character (Unicode's category Cf: the
// bidirectional marks and controls, the zero-width spaces and joiners,
// U+FEFF, the soft hyphen U+00AD, the tag characters...) and any byte
// 0x80-0x9F that is not part of a valid UTF-8 sequence. In a single-byte
// character set (ISO-8859-*, KOI8-*, CP125x) the bytes 0x80-0x9F are the C1
// controls themselves, so each is escaped wherever it stands, also inside a
// valid UTF-8 sequence. A Windows console's code page makes bytes 0x80-0x9F
// letters, so they stay.
//
// The escapes: a byte as \x and two hex digits (\x1b for Esc, \x7f, \x9b for
// a lone 0x9B), a control written in UTF-8 as \u and four hex digits
// (\u009b, \u202e), or above U+FFFF as \U and eight (\U000e0001), the digits
// in lower case. A backslash is kept as it is, so text without control
// characters is shown byte for byte, and showing shown text again changes
// nothing.

// The high bit of each byte of `chunk` that is not printable ASCII. A byte
// of 0x80 or more keeps its high bit; 0x7F gains it by adding 1; one below
// 0x20 gains it by taking 0x20 away. A carry or borrow across bytes comes
// only from a byte that is already flagged.
inline std::uint64_t oddBytes(std::uint64_t chunk) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  constexpr std::uint64_t highBits = 0x8080808080808080;
  constexpr std::uint64_t firstPrintable = 0x20 * ones;
  return (chunk | (chunk + ones) | ((chunk - firstPrintable) & ~chunk)) & highBits;
}

// Whether every byte is printable ASCII (0x20-0x7E): such text is shown as
// it is and takes one column a byte. Eight bytes are looked at at a time, the
// last few with spaces after them.
inline bool plainPrintable(std::string_view text) {
  std::uint64_t odd = 0;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, text.data() + at, 8);
    odd |= oddBytes(chunk);
  }
  if (at < text.size()) {
    std::uint64_t chunk = 0x2020202020202020;
    std::memcpy(&chunk, text.data() + at, text.size() - at);
    odd |= oddBytes(chunk);
  }
  return odd == 0;
}

// Whether showing the text would escape something in it: a typed answer
// holding such a character is refused.
bool holdsControlCharacter(std::string_view text, Charset charset);
bool holdsControlCharacter(std::string_view text);  // by defaultCharset()

// The text with each control character escaped.
std::string shownText(std::string_view text, Charset charset);
// By defaultCharset(): for a part of an own message, which the message shows
// again by its reader's charset as a whole (terminal/message.h).
std::string shownText(std::string_view text);
// The same, keeping line ends: for the program's own messages, whose lines
// it breaks itself.
std::string shownLines(std::string_view text, Charset charset);

// The most a byte grows when shown: \x1b stands for one byte.
inline constexpr std::size_t shownGrowth = 4;
// Writes shownText(text, charset) at `out`, which has room for shownGrowth
// characters per byte of the text; returns the end of what was written and
// adds the columns it takes on a terminal to `columns`.
char* writeShownText(char* out, std::string_view text, std::size_t& columns, Charset charset);

// The columns the text takes on a terminal once shown: where the terminal
// reads UTF-8, a combining or enclosing mark none, an East Asian wide
// character two, any other character or byte not part of a valid sequence
// one, and an escape its length; in a single-byte character set one a byte.
// The widths are those of Unicode 14.0, as the GNU C library 2.36 gives them
// (wcwidth); a terminal that follows another version may count a character
// new in it a column more or less.
std::size_t shownColumns(std::string_view text, Charset charset);
std::size_t shownColumns(std::string_view text);  // by defaultCharset()

// The UTF-8 character a non-empty text starts with; length 0 when it does
// not start with a whole, shortest and valid one (no surrogate, nothing past
// U+10FFFF). An ASCII byte is a character of length 1.
struct DecodedCharacter {
  std::size_t length = 0;
  char32_t codePoint = 0;
};
DecodedCharacter decodeUtf8(std::string_view text);

// Whether a character is one of Unicode's format characters (category Cf),
// which draw nothing or act on the text around them.
bool formatCharacter(char32_t c);

// The first character of a text that holds no control character: its length
// in bytes (a valid UTF-8 sequence, or else one byte) and its columns.
struct ShownCharacter {
  std::size_t length = 1;
  std::size_t columns = 1;
};
ShownCharacter firstShownCharacter(std::string_view text, Charset charset);
