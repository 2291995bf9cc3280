/*
 * Writes the control characters in a text as visible escapes and counts the terminal columns the
 * result takes. The work is done in writeShown(), which walks the bytes once, copying what can be
 * printed, escaping controls and, where the terminal reads UTF-8, decoding longer characters with
 * decodeUtf8(). Column widths come from two tables of code point ranges. The functions that return
 * a string or a column count ask plainPrintable() first, so plain text skips the walk.
 */
#include "files/shown_text.h"

#include <algorithm>
#include <iterator>

#include "files/shown_text_platform.h"

namespace {

// Both ends belong to the range.
struct Range {
  char32_t first;
  char32_t last;
};

// Characters a terminal draws in no column of their own: the combining marks
// of the common scripts, the conjoining Hangul vowels and finals, the
// zero-width spaces and joiners, and the variation selectors.
constexpr Range noColumn[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
    {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4},
    {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0711, 0x0711}, {0x0730, 0x074A}, {0x07A6, 0x07B0}, {0x07EB, 0x07F3},
    {0x0900, 0x0902}, {0x093A, 0x093A}, {0x093C, 0x093C}, {0x0941, 0x0948}, {0x094D, 0x094D}, {0x0951, 0x0957},
    {0x0962, 0x0963}, {0x0981, 0x0981}, {0x09BC, 0x09BC}, {0x09C1, 0x09C4}, {0x09CD, 0x09CD}, {0x09E2, 0x09E3},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x0EB1, 0x0EB1}, {0x0EB4, 0x0EBC}, {0x0EC8, 0x0ECD},
    {0x1160, 0x11FF}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x2060, 0x2064}, {0x20D0, 0x20F0},
    {0x302A, 0x302D}, {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

// East Asian wide and full-width characters, and the emoji a terminal draws
// two columns wide.
constexpr Range twoColumns[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x3029},   {0x302E, 0x303E},   {0x3041, 0x3096},   {0x309B, 0x33FF},   {0x3400, 0x4DFF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
    {0x17000, 0x18D08}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F200, 0x1F202}, {0x1F210, 0x1F23B}, {0x1F240, 0x1F248}, {0x1F250, 0x1F251},
    {0x1F260, 0x1F265}, {0x1F300, 0x1F320}, {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393},
    {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E},
    {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567},
    {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5},
    {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6D7}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC},
    {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// A binary search, so the ranges must be sorted and must not overlap. It finds the first range
// that starts after c, which leaves the one before it as the only candidate. For 0x0301 in
// noColumn that is 0x0300 to 0x036F, so the answer is true; a c before the first range has no
// candidate.
template <std::size_t Size>
bool within(const Range (&ranges)[Size], char32_t c) {
  const auto after = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                                      [](char32_t value, const Range& range) { return value < range.first; });
  return after != std::begin(ranges) && c <= std::prev(after)->last;
}

std::size_t columnsOf(char32_t c) {
  if (within(noColumn, c)) return 0;
  if (within(twoColumns, c)) return 2;
  return 1;
}

}  // namespace

// Decodes the first character of a text that must not be empty. The lead byte gives the length and
// the top bits, and each following byte adds six more: E2 82 AC starts as 0x2, becomes 0x82 and
// ends as 0x20AC. A malformed or cut-off sequence gives the default result, which writeShown()
// knows by its length of 0.
DecodedCharacter decodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  std::size_t length = 0;
  char32_t c = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead < 0x80) return {1, lead};
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
    // The second byte has narrower limits here: after 0xE0 a lower one would be an overlong form,
    // after 0xED a higher one a surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
    // In the same way 0xF0 excludes values that fit in three bytes, and 0xF4 those above 0x10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {};
    c = (c << 6) | (next & 0x3F);
  }
  return {length, c};
}

namespace {

// The C1 controls, and the embeddings, overrides and isolates that change the direction of the
// text around them. ASCII controls never get this far, as writeShown() escapes them as bytes.
bool controlCodePoint(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

constexpr char hexDigits[] = "0123456789abcdef";
constexpr std::size_t byteEscapeLength = 4;       // \x1b
constexpr std::size_t codePointEscapeLength = 6;  // \u202e

char* writeByteEscape(char* out, unsigned char byte) {
  *out++ = '\\';
  *out++ = 'x';
  *out++ = hexDigits[byte >> 4];
  *out++ = hexDigits[byte & 0xF];
  return out;
}

// Four hex digits are enough because controlCodePoint() accepts nothing above 0x2069. The shifts
// 12, 8, 4 and 0 turn 0x202E into the digits 202e.
char* writeCodePointEscape(char* out, char32_t c) {
  *out++ = '\\';
  *out++ = 'u';
  for (int shift = 12; shift >= 0; shift -= 4) *out++ = hexDigits[(c >> shift) & 0xF];
  return out;
}

// Writes from out onwards, without a terminating null, and returns the position after the last
// character. The caller must provide the room and a starting value for columns, which is added to
// and not reset. A line end that is kept adds no column.
char* writeShown(char* out, std::string_view text, std::size_t& columns, bool keepLineEnds) {
  const bool utf8 = terminalReadsUtf8();
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // Where the terminal does not read UTF-8, bytes from 0x80 up are copied undecoded, at one
    // column each.
    if ((byte >= 0x20 && byte < 0x7F) || (byte >= 0x80 && !utf8)) {
      *out++ = text[at++];
      ++columns;
    } else if (byte == '\n' && keepLineEnds) {
      *out++ = text[at++];
    } else if (byte < 0x80) {
      // What is left below 0x80 is the controls and 0x7F; 0x1B becomes \x1b, four columns wide.
      out = writeByteEscape(out, byte);
      columns += byteEscapeLength;
      ++at;
    } else if (const DecodedCharacter character = decodeUtf8(text.substr(at)); character.length == 0) {
      // A byte outside any sequence: a terminal in an 8-bit mode acts on 0x80-0x9F.
      if (byte <= 0x9F) {
        out = writeByteEscape(out, byte);
        columns += byteEscapeLength;
      } else {
        *out++ = text[at];
        ++columns;
      }
      // Only the one bad byte is passed over, so a valid character right after it is still
      // decoded.
      ++at;
    } else {
      if (controlCodePoint(character.codePoint)) {
        out = writeCodePointEscape(out, character.codePoint);
        columns += codePointEscapeLength;
      } else {
        out = std::copy_n(text.data() + at, character.length, out);
        // Columns differ from bytes here: a combining mark adds none and a wide character two.
        columns += columnsOf(character.codePoint);
      }
      at += character.length;
    }
  }
  return out;
}

std::string shown(std::string_view text, bool keepLineEnds) {
  if (plainPrintable(text)) return std::string(text);
  // Room for the worst case, in which each single byte becomes a four-character escape;
  // shownGrowth must therefore be at least 4.
  std::string result(text.size() * shownGrowth, ' ');
  std::size_t columns = 0;
  // Cuts the string down to the part that was written.
  result.resize(static_cast<std::size_t>(writeShown(result.data(), text, columns, keepLineEnds) - result.data()));
  return result;
}

}  // namespace

// Letters beyond ASCII that are copied unchanged do not count; only a text that escaping alters
// does.
bool holdsControlCharacter(std::string_view text) { return !plainPrintable(text) && shownText(text) != text; }

std::string shownText(std::string_view text) { return shown(text, false); }

std::string shownLines(std::string_view text) { return shown(text, true); }

char* writeShownText(char* out, std::string_view text, std::size_t& columns) {
  return writeShown(out, text, columns, false);
}

// Writes the text into a buffer that is then dropped, so the count cannot differ from what
// writeShownText() adds.
std::size_t shownColumns(std::string_view text) {
  if (plainPrintable(text)) return text.size();
  std::string result(text.size() * shownGrowth, ' ');
  std::size_t columns = 0;
  writeShown(result.data(), text, columns, false);
  return columns;
}

// The text must not be empty where the terminal reads UTF-8. A broken sequence gives the default
// result, as does any text on other terminals.
ShownCharacter firstShownCharacter(std::string_view text) {
  if (!terminalReadsUtf8()) return {};
  const DecodedCharacter character = decodeUtf8(text);
  if (character.length == 0) return {};
  return {character.length, columnsOf(character.codePoint)};
}
