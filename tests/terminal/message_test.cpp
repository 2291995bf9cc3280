/*
 * Compares wrapped messages with their exact expected text, first as strings from wrapMessage,
 * then as showMessage writes them to a stream. A line holds at most 79 characters, and the
 * accented cases pin that these are counted as shown, not as stored bytes, so they run only where
 * the terminal reads UTF-8.
 */
#include "terminal/message.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "text/reads_utf8.h"
#include "text/shown_text.h"

namespace {

// 98 characters without a space: longer than a line by itself, with no place inside where a wrap
// could break it.
const std::string longPath =
    "/home/someone/Nextcloud/household-accounts-shared-with-the-whole-family-since-2026/savings.txt.new";

TEST(WrapMessage, BreaksBetweenWordsIntoLinesOfAtMost79Characters) {
  // At the limit, 39 + 1 + 39 is 79 and stays whole, while 40 + 1 + 39 is 80 and its space becomes
  // the line end.
  const struct {
    const char* name;
    std::string text;
    std::string wrapped;
  } cases[] = {
      {"short", "No transfer was made.\n", "No transfer was made.\n"},
      {"exactly 79", std::string(39, 'a') + " " + std::string(39, 'b'),
       std::string(39, 'a') + " " + std::string(39, 'b')},
      {"80 breaks at the space", std::string(40, 'a') + " " + std::string(39, 'b'),
       std::string(40, 'a') + "\n" + std::string(39, 'b')},
      {"line ends stay", "one\n \ntwo\n", "one\n \ntwo\n"},
      {"the spaces at a break go", std::string(70, 'a') + "   " + std::string(20, 'b'),
       std::string(70, 'a') + "\n" + std::string(20, 'b')},
      {"a long word stands alone", "The transfer failed: " + longPath + " could not be created.",
       "The transfer failed:\n" + longPath + "\ncould not be created."},
      {"a long word at the start", longPath + " x", longPath + "\nx"},
      {"a long word only", longPath, longPath},
      {"leading spaces kept", std::string(2, ' ').append(60, 'a').append(1, ' ').append(30, 'b'),
       std::string(2, ' ').append(60, 'a').append(1, '\n').append(30, 'b')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrapMessage(c.text), c.wrapped);
  }
}

TEST(WrapMessage, CountsCharactersNotBytes) {
  if (!terminalReadsUtf8()) GTEST_SKIP() << "a console of a single-byte code page shows a byte as a column";
  // 70 two-byte characters and a word of 8: 79 characters, 149 bytes.
  std::string accented;
  for (int i = 0; i < 70; ++i) accented += "\xC3\xA9";
  EXPECT_EQ(shownColumns(accented), 70u);
  EXPECT_EQ(wrapMessage(accented + " 12345678"), accented + " 12345678");
  // One digit more makes 70 + 1 + 9 = 80 characters, so the space gives way to a line end.
  EXPECT_EQ(wrapMessage(accented + " 123456789"), accented + "\n123456789");
  // A byte that starts no whole UTF-8 character counts as one.
  EXPECT_EQ(shownColumns("\xE9t\xC3"), 3u);
  // A wide character takes two columns, as a terminal draws it.
  EXPECT_EQ(shownColumns("\xF0\x9F\x92\xB0"), 2u);
}

TEST(ShowMessage, WritesTheWrappedText) {
  std::ostringstream out;
  // 50 + 1 + 50 is 101 characters, so it breaks once; the line end already in the text is the only
  // one at the end.
  showMessage(out, defaultCharset(), std::string(50, 'a') + " " + std::string(50, 'b') + "\n");
  EXPECT_EQ(out.str(), std::string(50, 'a') + "\n" + std::string(50, 'b') + "\n");
}

}  // namespace
