#include "import/statement_text.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "ledger/token_scanner.h"
#include "text/shown_text.h"

namespace {

using TextResult = Result<std::string, std::string>;

struct NamedEncoding {
  std::string_view name;
  StatementEncoding encoding;
};

constexpr NamedEncoding namedEncodings[] = {
    {"utf-8", StatementEncoding::utf8},
    {"iso-8859-1", StatementEncoding::iso8859_1},
    {"iso-8859-15", StatementEncoding::iso8859_15},
    {"windows-1252", StatementEncoding::windows1252},
};

constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameInAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

std::string_view nameOf(StatementEncoding encoding) {
  for (const NamedEncoding& named : namedEncodings)
    if (named.encoding == encoding) return named.name;
  return {};
}

// The code points of bytes 0x80 to 0xFF in a single-byte encoding; 0 for a
// byte the encoding does not define.
using UpperHalf = std::array<char32_t, 128>;

constexpr UpperHalf latin1UpperHalf() {
  UpperHalf half{};
  for (std::size_t i = 0; i < half.size(); ++i) half[i] = static_cast<char32_t>(0x80 + i);
  return half;
}

// ISO-8859-15 is ISO-8859-1 with eight code points changed, the euro sign
// among them.
constexpr UpperHalf latin9UpperHalf() {
  UpperHalf half = latin1UpperHalf();
  const struct {
    unsigned char byte;
    char32_t codePoint;
  } changed[] = {{0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161}, {0xB4, 0x017D},
                 {0xB8, 0x017E}, {0xBC, 0x0152}, {0xBD, 0x0153}, {0xBE, 0x0178}};
  for (const auto& c : changed) half[c.byte - 0x80] = c.codePoint;
  return half;
}

// Windows-1252 is ISO-8859-1 with printable characters in place of the C1
// controls 0x80-0x9F, as Microsoft's table has them; five of those bytes it
// leaves undefined.
constexpr UpperHalf windows1252UpperHalf() {
  UpperHalf half = latin1UpperHalf();
  constexpr char32_t c1[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                               0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                               0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  for (std::size_t i = 0; i < 32; ++i) half[i] = c1[i];
  return half;
}

constexpr UpperHalf latin1 = latin1UpperHalf();
constexpr UpperHalf latin9 = latin9UpperHalf();
constexpr UpperHalf windows1252 = windows1252UpperHalf();

const UpperHalf& upperHalfOf(StatementEncoding encoding) {
  switch (encoding) {
    case StatementEncoding::iso8859_15: return latin9;
    case StatementEncoding::windows1252: return windows1252;
    default: return latin1;
  }
}

// The line of the text where the byte at `at` stands, from 1.
std::size_t lineAt(std::string_view bytes, std::size_t at) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < at; ++i) line += endsALine(bytes[i], i > 0 ? bytes[i - 1] : '\0');
  return line;
}

std::string lineText(std::string_view bytes, std::size_t at) { return "line " + std::to_string(lineAt(bytes, at)); }

// Where the run of plain bytes from `at` ends: the first byte at or after it
// that is NUL or above ASCII, or the end. Eight bytes at a time, as almost
// all of a statement is plain ASCII.
std::size_t plainAsciiEnd(std::string_view bytes, std::size_t at) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  constexpr std::uint64_t highs = 0x8080808080808080;
  while (at + 8 <= bytes.size()) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    // A high bit, or a zero byte (the classic test: a byte that borrows).
    if ((word & highs) != 0 || ((word - ones) & ~word & highs) != 0) break;
    at += 8;
  }
  while (at < bytes.size() && bytes[at] != '\0' && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
  return at;
}

std::string nulRefusal(std::string_view bytes, std::size_t at) { return lineText(bytes, at) + " holds a NUL byte"; }

std::string hexByte(unsigned char byte) {
  constexpr char digits[] = "0123456789ABCDEF";
  return {'0', 'x', digits[byte >> 4], digits[byte & 0x0F]};
}

// A mark at the start that tells another encoding than the declared one.
// A UTF-8 mark is read as nothing in a statement declared UTF-8. In one
// declared single-byte, its three bytes would be read as "ï»¿" before the
// first field: such a file is almost surely UTF-8 declared wrongly, and read
// as declared, every character outside ASCII would come out as two wrong
// ones, so it is refused with the encoding it most likely has. A UTF-16 mark
// fits no encoding the import reads.
std::optional<std::string> wrongMarkRefusal(std::string_view bytes, StatementEncoding encoding) {
  if (bytes.starts_with(byteOrderMark) && encoding != StatementEncoding::utf8)
    return "line 1 starts with a UTF-8 byte-order mark, so the statement is most likely utf-8, not " +
           std::string(nameOf(encoding)) + " as declared";
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
    return std::string(
        "line 1 starts with a UTF-16 byte-order mark, so the statement is most likely UTF-16, "
        "which the import does not read");
  return std::nullopt;
}

// UTF-8 is checked and kept as it is, the mark left out.
TextResult checkedUtf8(std::string_view bytes) {
  if (bytes.starts_with(byteOrderMark)) bytes.remove_prefix(byteOrderMark.size());
  for (std::size_t at = plainAsciiEnd(bytes, 0); at < bytes.size(); at = plainAsciiEnd(bytes, at)) {
    if (bytes[at] == '\0') return TextResult::failure(nulRefusal(bytes, at));
    const DecodedCharacter character = decodeUtf8(bytes.substr(at));
    if (character.length == 0) return TextResult::failure(lineText(bytes, at) + " is not valid UTF-8");
    at += character.length;
  }
  return TextResult::doneWith(std::string(bytes));
}

constexpr std::size_t utf8Length(char32_t codePoint) { return codePoint < 0x800 ? 2 : 3; }

// Appends a code point from 0x80 to 0xFFFF, the range of the single-byte
// encodings' upper halves.
void appendUtf8(std::string& text, char32_t c) {
  if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
  } else {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  text += static_cast<char>(0x80 | (c & 0x3F));
}

// A single-byte encoding is read in two passes: the first refuses a byte the
// encoding does not define and finds the UTF-8 text's length, so that the
// second writes it into room taken once.
TextResult fromSingleBytes(std::string_view bytes, StatementEncoding encoding) {
  const UpperHalf& upper = upperHalfOf(encoding);
  std::size_t length = bytes.size();
  for (std::size_t at = plainAsciiEnd(bytes, 0); at < bytes.size(); at = plainAsciiEnd(bytes, at + 1)) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0) return TextResult::failure(nulRefusal(bytes, at));
    const char32_t c = upper[byte - 0x80];
    if (c == 0)
      return TextResult::failure(lineText(bytes, at) + " holds byte " + hexByte(byte) + ", which " +
                                 std::string(nameOf(encoding)) + " does not define");
    length += utf8Length(c) - 1;
  }
  std::string text;
  text.reserve(length);
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t plainEnd = plainAsciiEnd(bytes, at);
    text.append(bytes.substr(at, plainEnd - at));
    if (plainEnd == bytes.size()) break;
    appendUtf8(text, upper[static_cast<unsigned char>(bytes[plainEnd]) - 0x80]);
    at = plainEnd + 1;
  }
  return TextResult::doneWith(std::move(text));
}

}  // namespace

std::optional<StatementEncoding> statementEncodingNamed(std::string_view name) {
  for (const NamedEncoding& named : namedEncodings)
    if (sameInAsciiCase(name, named.name)) return named.encoding;
  return std::nullopt;
}

Result<std::string, std::string> statementAsUtf8(std::string_view bytes, StatementEncoding encoding) {
  if (auto refusal = wrongMarkRefusal(bytes, encoding)) return TextResult::failure(std::move(*refusal));
  if (encoding == StatementEncoding::utf8) return checkedUtf8(bytes);
  return fromSingleBytes(bytes, encoding);
}
