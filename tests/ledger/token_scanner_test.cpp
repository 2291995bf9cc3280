// The word splitter under the readers: a word too long for any field is kept
// only as far as needed to say so, whether the text is held whole or read
// from a stream piece by piece, and a byte-order mark at the start is nothing.
#include "ledger/token_scanner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Scanned {
  std::string text;
  int line;
  bool cut;
  friend bool operator==(const Scanned&, const Scanned&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Scanned& s) {
    return out << '{' << s.text.size() << " chars \"" << s.text.substr(0, 12) << "\" line " << s.line
               << (s.cut ? " cut}" : "}");
  }
};

std::vector<Scanned> scanAll(TokenScanner& scanner) {
  std::vector<Scanned> words;
  while (const auto token = scanner.next()) words.push_back({std::string(token->text), token->line, token->cut});
  return words;
}

// The same words from the whole text, from a stream in pieces of its own
// size, and from a stream in the smallest pieces.
void expectWords(const std::string& text, const std::vector<Scanned>& expected) {
  TokenScanner whole(text);
  EXPECT_EQ(scanAll(whole), expected) << "whole text";
  std::istringstream stream(text);
  TokenScanner sized(stream, text.size());
  EXPECT_EQ(scanAll(sized), expected) << "stream read in one piece";
  std::istringstream again(text);
  TokenScanner small(again, 0);
  EXPECT_EQ(scanAll(small), expected) << "stream read in small pieces";
}

const std::size_t longest = TokenScanner::longestWord;

TEST(TokenScanner, KeepsOnlyTheStartOfAWordTooLongForAnyField) {
  const std::string atLimit(longest, 'a');
  const std::string pastLimit(longest + 1, 'b');
  const std::string huge(3 * TokenScanner::largestPiece + 7, 'c');
  expectWords("1 " + atLimit + "\n" + pastLimit + " 2\n" + huge + "\n\nend", {{"1", 1, false},
                                                                              {atLimit, 1, false},
                                                                              {std::string(longest, 'b'), 2, true},
                                                                              {"2", 2, false},
                                                                              {std::string(longest, 'c'), 3, true},
                                                                              {"end", 5, false}});
}

TEST(TokenScanner, AHugeLastWordEndsTheText) {
  expectWords("x " + std::string(TokenScanner::largestPiece + 100, 'y'),
              {{"x", 1, false}, {std::string(longest, 'y'), 1, true}});
}

TEST(TokenScanner, AByteOrderMarkAtTheStartIsNothingAndElsewhereIsPartOfAWord) {
  const std::string mark(byteOrderMark);
  expectWords(mark + "1 a\n2", {{"1", 1, false}, {"a", 1, false}, {"2", 2, false}});
  expectWords(mark + "\n\n7", {{"7", 3, false}});
  expectWords(mark, {});
  expectWords(mark + mark + "1", {{mark + "1", 1, false}});
  expectWords("1 " + mark + "2", {{"1", 1, false}, {mark + "2", 1, false}});
  // Only the whole mark is one.
  expectWords(
      "\xEF\xBB"
      "1",
      {{"\xEF\xBB"
        "1",
        1, false}});
}

TEST(TokenScanner, CountsALineFeedACarriageReturnAndTheTwoTogetherAsOneLineEndEach) {
  expectWords("a\nb\rc\r\nd\n\re\r\r\nf",
              {{"a", 1, false}, {"b", 2, false}, {"c", 3, false}, {"d", 4, false}, {"e", 6, false}, {"f", 8, false}});
  // The smallest pieces are 64 bytes: a carriage return ends the first and
  // its line feed starts the second.
  const std::string first(63, 'x');
  expectWords(first + "\r\ny\r\nz", {{first, 1, false}, {"y", 2, false}, {"z", 3, false}});
  expectWords(first + "\r\r\ny", {{first, 1, false}, {"y", 3, false}});
}

}  // namespace
