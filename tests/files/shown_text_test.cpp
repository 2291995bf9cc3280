// Text from outside as it reaches a terminal: the exact escapes of hostile
// words, plain text unchanged, and the columns a word takes.
#include "files/shown_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "files/shown_text_platform.h"
#include "support/hostile_words.h"

namespace {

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
