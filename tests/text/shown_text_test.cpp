// Text from outside as it reaches a terminal: the exact escapes of hostile
// words, plain text unchanged, and the columns a word takes.
#include "text/shown_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include "support/hostile_words.h"
#include "text/reads_utf8.h"

namespace {

std::string utf8Of(char32_t c) {
  std::string bytes;
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  const int length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  bytes += static_cast<char>((0xF00 >> length) | (c >> (6 * (length - 1))));
  for (int i = length - 2; i >= 0; --i) bytes += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
  return bytes;
}

// Besides the words a file may hold, those only a path or a typed line can:
// whitespace other than the space.
const HostileWord moreWords[] = {
    {"tab and line ends", "a\tb\nc\r", "a\\x09b\\x0ac\\x0d", "a\\x09b\\x0ac\\x0d"},
    {"lone NEL byte after a letter", "\xc3\xa9\x85", "\xc3\xa9\\x85", "\xc3\xa9\x85"},
};

void expectShownAsTold(const HostileWord& c) {
  SCOPED_TRACE(c.name);
  const std::string& expected = c.shown();
  EXPECT_EQ(shownText(c.word), expected);
  // Shown text holds nothing more to escape: showing it again changes nothing.
  EXPECT_EQ(shownText(expected), expected);
  EXPECT_EQ(holdsControlCharacter(c.word), expected != c.word);
  EXPECT_FALSE(holdsControlCharacter(expected));
  EXPECT_FALSE(plainPrintable(c.word));
}

TEST(ShownText, EscapesEveryControlCharacterVisibly) {
  for (const HostileWord& c : hostileWords()) expectShownAsTold(c);
  for (const HostileWord& c : moreWords) expectShownAsTold(c);
}

TEST(ShownText, LeavesTextWithoutControlCharactersAsItIs) {
  const std::string words[] = {
      "",
      "food",
      "a\\x1b",  // a backslash is kept, whatever follows
      " !~",     // the first and last printable ASCII
      "Gesch\xc3\xa4"
      "ft",                        // accented letter
      "Cafe\xcc\x81",              // combining mark
      "\xe6\x97\xa5\xe6\x9c\xac",  // wide characters
      "\xf0\x9f\x92\xb0",          // a four-byte character
      "\xc2\xa0\xe2\x80\xa9",      // no-break space, paragraph separator: not controls here
      "\xff\xfe\xc3\x28",          // bytes of no valid sequence from 0xA0 up
  };
  for (const std::string& word : words) {
    SCOPED_TRACE(word);
    EXPECT_EQ(shownText(word), word);
    EXPECT_FALSE(holdsControlCharacter(word));
  }
}

// Any bytes at all, weighted towards the lead and continuation bytes of
// UTF-8: once shown, nothing is left to escape, and nothing else changed.
TEST(ShownText, AnyBytesShownHoldNoControlCharacter) {
  std::mt19937 random(25);
  for (int i = 0; i < 20000; ++i) {
    std::string bytes(random() % 24, ' ');
    for (char& byte : bytes) {
      const unsigned pick = random() % 4;
      byte = static_cast<char>(pick == 0   ? 0x80 + random() % 0x40
                               : pick == 1 ? 0xC2 + random() % 0x33
                                           : random() % 256);
    }
    const std::string shown = shownText(bytes);
    EXPECT_FALSE(holdsControlCharacter(shown)) << testing::PrintToString(bytes);
    EXPECT_EQ(shownText(shown), shown);
    EXPECT_EQ(shown == bytes, !holdsControlCharacter(bytes));
  }
}

TEST(ShownText, PlainPrintableLooksAtEveryByte) {
  // A byte out of the printable range at each position of a text longer
  // than the eight bytes looked at together.
  for (const char odd : {'\x00', '\x1f', '\x7f', '\x80', '\xff'}) {
    for (std::size_t at = 0; at < 19; ++at) {
      std::string text(19, '~');
      text[at] = odd;
      EXPECT_FALSE(plainPrintable(text)) << at << ' ' << int(static_cast<unsigned char>(odd));
    }
  }
  EXPECT_TRUE(plainPrintable(std::string(19, ' ') + "~~~~~~~~"));
}

TEST(ShownText, LinesKeepTheirLineEndsOnly) {
  EXPECT_EQ(shownLines("one\ntwo\x1b[c\r\n", defaultCharset()), "one\ntwo\\x1b[c\\x0d\n");
}

TEST(ShownColumns, MeasuresAsATerminalShows) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t posix;
    std::size_t windows;  // one column a byte
  };
  const Case cases[] = {
      {"ASCII", "Groceries", 9, 9},
      {"accented letter",
       "Gesch\xc3\xa4"
       "ft",
       8, 9},
      {"combining acute accent", "Cafe\xcc\x81", 4, 6},
      {"wide characters", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 6, 9},
      {"full-width letter", "\xef\xbc\xa1", 2, 3},
      {"Hangul syllable", "\xea\xb0\x80", 2, 3},
      {"emoji", "\xf0\x9f\x92\xb0", 2, 4},
      {"escape of one byte", "\x1b", 4, 4},
      {"escape of a C1 control", "\xc2\x9b", 6, 2},
      {"escape of a bidirectional control", "\xe2\x80\xae", 6, 3},
      {"bytes of no valid sequence", "\xff\xc3", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shownColumns(c.text), terminalReadsUtf8() ? c.posix : c.windows);
  }
}

TEST(ShownText, WritesIntoARowWithItsColumns) {
  char row[6 * shownGrowth];
  std::size_t columns = 3;
  const std::string_view word = "\x1b[c\xc3\xa4";
  const char* end = writeShownText(row, word, columns, defaultCharset());
  EXPECT_EQ(std::string(row, static_cast<std::size_t>(end - row)), "\\x1b[c\xc3\xa4");
  EXPECT_EQ(columns, terminalReadsUtf8() ? 3u + 7u : 3u + 8u);
}

}  // namespace

namespace {

// How the readings show a text: UTF-8 (and the C locale's, which reads it
// the same), a single-byte charset's, and a Windows code page's.
struct ReadingCase {
  const char* name;
  std::string text;
  std::string utf8;
  std::string singleByte;
  std::size_t singleByteColumns;
};

// In a single-byte charset the bytes 0x80-0x9F are the C1 controls (0x9B is
// CSI), inside a UTF-8 sequence or not; every other byte is one character.
TEST(ShownText, ASingleByteCharsetHasEveryByteFrom0x80To0x9FEscaped) {
  const ReadingCase cases[] = {
      {"e with caron, then a colour",
       "\xc4\x9b"
       "41m",
       "\xc4\x9b"
       "41m",
       "\xc4\\x9b"
       "41m",
       8},
      {"lone CSI byte",
       "a\x9b"
       "2J",
       "a\\x9b2J", "a\\x9b2J", 7},
      {"C1 control in UTF-8",
       "\xc2\x9b"
       "2J",
       "\\u009b2J", "\\u009b2J", 8},
      {"euro sign", "\xe2\x82\xac", "\xe2\x82\xac", "\xe2\\x82\xac", 6},
      {"accented letter",
       "Gesch\xc3\xa4"
       "ft",
       "Gesch\xc3\xa4"
       "ft",
       "Gesch\xc3\xa4"
       "ft",
       9},
      {"Latin-1 letter of no UTF-8 sequence", "K\xe4se", "K\xe4se", "K\xe4se", 4},
      {"right-to-left mark",
       "\xe2\x80\x8f"
       "99",
       "\\u200f99", "\\u200f99", 8},
      {"escape", "\x1b[31m", "\\x1b[31m", "\\x1b[31m", 8},
  };
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shownText(c.text, Charset::utf8), c.utf8);
    EXPECT_EQ(shownText(c.text, Charset::ascii), c.utf8);
    EXPECT_EQ(shownText(c.text, Charset::singleByte), c.singleByte);
    EXPECT_EQ(shownColumns(c.text, Charset::singleByte), c.singleByteColumns);
    EXPECT_EQ(holdsControlCharacter(c.text, Charset::singleByte), c.singleByte != c.text);
    EXPECT_FALSE(holdsControlCharacter(c.singleByte, Charset::singleByte));
  }
}

TEST(ShownText, NoByteFrom0x80To0x9FIsLeftForASingleByteCharset) {
  std::mt19937 random(36);
  for (int i = 0; i < 20000; ++i) {
    std::string bytes(random() % 24, ' ');
    for (char& byte : bytes) byte = static_cast<char>(random() % 2 == 0 ? 0x80 + random() % 0x40 : random() % 256);
    const std::string shown = shownText(bytes, Charset::singleByte);
    for (const char byte : shown) {
      const auto value = static_cast<unsigned char>(byte);
      ASSERT_FALSE(value < 0x20 || (value >= 0x7F && value <= 0x9F)) << testing::PrintToString(bytes);
    }
    EXPECT_EQ(shownText(shown, Charset::singleByte), shown);
    // Text shown for a UTF-8 terminal, as a part of a message is, and shown
    // again for a single-byte one reads as if shown for it at once.
    EXPECT_EQ(shownText(shownText(bytes, Charset::utf8), Charset::singleByte), shown);
  }
}

// The first and last character of each run of Unicode 14.0's format
// characters (category Cf), each escaped where text is read as UTF-8 and in
// a single-byte charset, and the characters just outside each run not.
TEST(ShownText, EscapesEveryFormatCharacter) {
  const std::pair<char32_t, char32_t> runs[] = {
      {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
      {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
      {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
      {0x110CD, 0x110CD}, {0x13430, 0x13438}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
      {0xE0020, 0xE007F},
  };
  const auto escapeOf = [](char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, c > 0xFFFF ? "\\U%08x" : "\\u%04x", static_cast<unsigned>(c));
    return std::string(text);
  };
  for (const auto& [first, last] : runs) {
    for (const char32_t c : {first, last}) {
      SCOPED_TRACE(escapeOf(c));
      const std::string word = std::string("a").append(utf8Of(c)).append("b");
      EXPECT_TRUE(formatCharacter(c));
      for (const Charset charset : {Charset::utf8, Charset::ascii, Charset::singleByte}) {
        EXPECT_EQ(shownText(word, charset), std::string("a").append(escapeOf(c)).append("b"));
        EXPECT_TRUE(holdsControlCharacter(word, charset));
      }
      EXPECT_EQ(shownColumns(word, Charset::utf8), escapeOf(c).size() + 2);
      EXPECT_EQ(shownText(word, Charset::windowsCodePage), word);
    }
    for (const char32_t outside : {first - 1, last + 1}) {
      SCOPED_TRACE(escapeOf(outside));
      EXPECT_FALSE(formatCharacter(outside));
      EXPECT_EQ(shownText(utf8Of(outside), Charset::utf8), utf8Of(outside));
    }
  }
}

}  // namespace
