#include "import/statement_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/shown_text.h"

namespace {

using enum StatementEncoding;

std::string asUtf8(std::string_view bytes, StatementEncoding encoding) {
  const auto text = statementAsUtf8(bytes, encoding);
  return text.done() ? text.value() : "refused: " + text.failure();
}

std::string refusalOf(std::string_view bytes, StatementEncoding encoding) {
  const auto text = statementAsUtf8(bytes, encoding);
  return text.failed() ? text.failure() : "read as: " + text.value();
}

TEST(StatementEncoding, NamedInAnyAsciiCaseAndNoOtherWay) {
  EXPECT_EQ(statementEncodingNamed("utf-8"), utf8);
  EXPECT_EQ(statementEncodingNamed("UTF-8"), utf8);
  EXPECT_EQ(statementEncodingNamed("iso-8859-1"), iso8859_1);
  EXPECT_EQ(statementEncodingNamed("ISO-8859-15"), iso8859_15);
  EXPECT_EQ(statementEncodingNamed("Windows-1252"), windows1252);
  for (const std::string_view other : {"", "utf8", "latin1", "cp1252", "iso-8859-2", " utf-8", "utf-8 ", "utf-16"})
    EXPECT_FALSE(statementEncodingNamed(other)) << other;
}

// The bytes in which the encodings part, and the bytes all of them share.
TEST(StatementText, EachEncodingsOwnCharacters) {
  const struct {
    StatementEncoding encoding;
    std::string_view bytes;
    std::string_view text;
  } cases[] = {
      {utf8, "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xB6 \xF4\x8F\xBF\xBF",
       "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xB6 \xF4\x8F\xBF\xBF"},
      {utf8, "\xEF\xBF\xBD\xEF\xBB\xBF", "\xEF\xBF\xBD\xEF\xBB\xBF"},  // U+FFFD and a mark not at the start stay
      {iso8859_1, "\xA4\xE9\xFF\xDF", "\xC2\xA4\xC3\xA9\xC3\xBF\xC3\x9F"},
      {iso8859_1, "\x80\x9F\xA0", "\xC2\x80\xC2\x9F\xC2\xA0"},  // the C1 controls are characters too
      // The eight characters of ISO-8859-15 that ISO-8859-1 does not have.
      {iso8859_15, "\xA4\xA6\xA8\xB4\xB8\xBC\xBD\xBE",
       "\xE2\x82\xAC\xC5\xA0\xC5\xA1\xC5\xBD\xC5\xBE\xC5\x92\xC5\x93\xC5\xB8"},
      {iso8859_15, "\xA3\xE9\xFC\x80", "\xC2\xA3\xC3\xA9\xC3\xBC\xC2\x80"},
      {windows1252, "\x80\x85\x8A\x8C\x96\x99\x9F",
       "\xE2\x82\xAC\xE2\x80\xA6\xC5\xA0\xC5\x92\xE2\x80\x93\xE2\x84\xA2\xC5\xB8"},
      {windows1252, "\x82\x83\x91\x92\x93\x94\x98",
       "\xE2\x80\x9A\xC6\x92\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\xCB\x9C"},
      {windows1252, "\xA0\xA4\xE9", "\xC2\xA0\xC2\xA4\xC3\xA9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(asUtf8(c.bytes, c.encoding), c.text) << c.bytes;
    // Inside a longer text of plain bytes, the same characters in place.
    const std::string around = "01.02.2026;Kaufhaus ";
    EXPECT_EQ(asUtf8(around + std::string(c.bytes) + ";-12,50\r\n", c.encoding),
              around + std::string(c.text) + ";-12,50\r\n")
        << c.bytes;
  }
}

// Every byte but NUL (and windows-1252's undefined five) is one character:
// ISO-8859-1's is the byte's own code point, and the others differ from it
// only in the bytes they are known for.
TEST(StatementText, EveryByteOfASingleByteEncodingIsOneCharacter) {
  const std::string_view undefinedIn1252 = "\x81\x8D\x8F\x90\x9D";
  for (const StatementEncoding encoding : {iso8859_1, iso8859_15, windows1252}) {
    for (int byte = 1; byte < 256; ++byte) {
      const char c = static_cast<char>(byte);
      const auto text = statementAsUtf8(std::string_view(&c, 1), encoding);
      if (encoding == windows1252 && undefinedIn1252.find(c) != std::string_view::npos) {
        EXPECT_TRUE(text.failed()) << byte;
        continue;
      }
      ASSERT_TRUE(text.done()) << byte;
      const DecodedCharacter character = decodeUtf8(text.value());
      EXPECT_EQ(character.length, text.value().size()) << byte;
      const bool differs = (encoding == iso8859_15 &&
                            std::string_view("\xA4\xA6\xA8\xB4\xB8\xBC\xBD\xBE").find(c) != std::string_view::npos) ||
                           (encoding == windows1252 && byte >= 0x80 && byte <= 0x9F);
      if (differs)
        EXPECT_GT(character.codePoint, 0xFFu) << byte;
      else
        EXPECT_EQ(character.codePoint, static_cast<char32_t>(byte)) << byte;
    }
  }
}

// UTF-8's mark is read as nothing; before a text declared in a single-byte
// encoding it tells a wrong declaration, and a UTF-16 mark fits none.
TEST(StatementText, ByteOrderMarks) {
  EXPECT_EQ(asUtf8("\xEF\xBB\xBF"
                   "Date,Amount\n",
                   utf8),
            "Date,Amount\n");
  EXPECT_EQ(asUtf8("\xEF\xBB\xBF", utf8), "");
  EXPECT_EQ(asUtf8("", utf8), "");
  EXPECT_EQ(asUtf8("", windows1252), "");
  EXPECT_EQ(refusalOf("\xEF\xBB\xBF"
                      "Datum;Betrag\n",
                      iso8859_1),
            "line 1 starts with a UTF-8 byte-order mark, so the statement is most likely utf-8, not iso-8859-1 as "
            "declared");
  EXPECT_EQ(refusalOf("\xEF\xBB\xBF", windows1252),
            "line 1 starts with a UTF-8 byte-order mark, so the statement is most likely utf-8, not windows-1252 as "
            "declared");
  EXPECT_EQ(refusalOf("\xEF\xBB\xBF"
                      "x",
                      iso8859_15),
            "line 1 starts with a UTF-8 byte-order mark, so the statement is most likely utf-8, not iso-8859-15 as "
            "declared");
  for (const StatementEncoding encoding : {utf8, iso8859_1, iso8859_15, windows1252})
    for (const std::string_view mark : {"\xFF\xFE", "\xFE\xFF"})
      EXPECT_EQ(refusalOf(std::string(mark) + "D", encoding),
                "line 1 starts with a UTF-16 byte-order mark, so the statement is most likely UTF-16, which the "
                "import does not read");
}

// A UTF-8 text is refused at the first sequence that is not the one shortest
// form of a code point up to U+10FFFF, naming its line. Lines end at CR LF,
// LF and CR alike.
TEST(StatementText, InvalidUtf8NamesItsLine) {
  const struct {
    std::string_view bytes;
    int line;
  } cases[] = {
      {"\xC0\xAF", 1},              // overlong slash
      {"\xC1\xBF", 1},              // overlong two-byte
      {"a\n\xE0\x80\xAF", 2},       // overlong three-byte
      {"a\n\xE0\x9F\xBF", 2},       // overlong three-byte, highest
      {"a\n\xF0\x80\x80\xAF", 2},   // overlong four-byte
      {"a\n\xF0\x8F\xBF\xBF", 2},   // overlong four-byte, highest
      {"\xED\xA0\x80", 1},          // a high surrogate
      {"\xED\xBF\xBF", 1},          // a low surrogate
      {"\xF4\x90\x80\x80", 1},      // U+110000
      {"\xF5\x80\x80\x80", 1},      // no lead byte beyond F4
      {"\xF8\x88\x80\x80\x80", 1},  // five bytes
      {"\xFF", 1},
      {"x\r\n\x80", 2},        // a continuation byte alone
      {"x\r\ny\rz\n\xC3", 4},  // cut by the end of the text
      {"x\n\n\xE2\x82\n", 3},  // cut by a line end
      {"x\n\xE2\x82\xACok\xE2\x82"
       "A",
       2},  // cut by a plain byte after a whole character
      {"\r\r\n\n\xC3\xA9\xC3", 4},
      {"0123456789abcdef0123456789\n0123456789abcdef\xC3(", 2},  // past a long run of plain bytes
  };
  for (const auto& c : cases)
    EXPECT_EQ(refusalOf(c.bytes, utf8), "line " + std::to_string(c.line) + " is not valid UTF-8") << c.bytes;
  // The lines are counted from the first after a byte-order mark alike.
  EXPECT_EQ(refusalOf("\xEF\xBB\xBFok\n\xC3", utf8), "line 2 is not valid UTF-8");
}

TEST(StatementText, NulIsRefusedInEveryEncoding) {
  using namespace std::string_literals;
  const struct {
    std::string bytes;
    int line;
  } cases[] = {
      {"\0"s, 1},           {"Date,Amount\r\n2026-01-02,\0x"s, 2},
      {"a\rb\rc\0"s, 3},    {"0123456789abcdef0123456789abcdef\n\n\0"s, 3},
      {"D\0a\0t\0e\0"s, 1},  // UTF-16 without its mark
  };
  for (const StatementEncoding encoding : {utf8, iso8859_1, iso8859_15, windows1252})
    for (const auto& c : cases)
      EXPECT_EQ(refusalOf(c.bytes, encoding), "line " + std::to_string(c.line) + " holds a NUL byte") << c.line;
}

TEST(StatementText, Windows1252RefusesTheFiveBytesItLeavesUndefined) {
  const struct {
    std::string_view byte;
    std::string_view hex;
  } cases[] = {{"\x81", "0x81"}, {"\x8D", "0x8D"}, {"\x8F", "0x8F"}, {"\x90", "0x90"}, {"\x9D", "0x9D"}};
  for (const auto& [byte, hex] : cases) {
    EXPECT_EQ(refusalOf("Date;Amount\n\x80 ok\r\nnot " + std::string(byte), windows1252),
              "line 3 holds byte " + std::string(hex) + ", which windows-1252 does not define");
    // The same byte is a character in the other two.
    EXPECT_TRUE(statementAsUtf8(byte, iso8859_1).done());
    EXPECT_TRUE(statementAsUtf8(byte, iso8859_15).done());
  }
}

}  // namespace
