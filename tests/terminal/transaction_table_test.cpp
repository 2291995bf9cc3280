/*
 * Compares the transaction table's header and rows with exact lines, so a change of one space in
 * the padding fails. Columns are 5, 10, 15, 4 and 10 characters wide, and a longer value is
 * written whole and moves the rest right. Control characters in the words are shown as escapes,
 * which count towards the width.
 */
#include "terminal/transaction_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The words are dereferenced unchecked, so a case must give a type of at most 9 characters and a
// who of at most 4.
TransactionRecord record(std::int32_t number, std::string_view type, std::string_view who, float amount) {
  return TransactionRecord{number, *Word<8>::from("01/15/07"), *Word<9>::from(type), *Word<4>::from(who), amount};
}

TEST(TransactionTable, HeaderPadsEachTitleToItsColumnAndLeavesLeftAlignmentSet) {
  std::ostringstream out;
  printTableHeader(out);
  EXPECT_EQ(out.str(), "Num  Date      Type           Who Amount    \n");
  EXPECT_TRUE(out.flags() & std::ios::left);
}

TEST(TransactionTable, RowsPadToTheColumnsAndLongValuesPushTheRestRight) {
  // The number 12345 fills its five characters and touches the date; 123456 pushes everything
  // after it one place right. Exponents have three digits, so 1.23457e+006 is 12 characters and
  // runs past the amount's ten.
  const struct {
    TransactionRecord record;
    const char* line;
  } cases[] = {
      {record(1, "Trans", "A", -300), "1    01/15/07  Trans          A   -300      \n"},
      {record(42, "groceries", "t", 12.5f), "42   01/15/07  groceries      t   12.5      \n"},
      // Values that fill their column exactly leave no space before the next one.
      {record(12345, "food", "tomw", -0.25f), "1234501/15/07  food           tomw-0.25     \n"},
      {record(123456, "food", "w", 1), "12345601/15/07  food           w   1         \n"},
      {record(2147483647, "rent", "W", -1234.5f), "214748364701/15/07  rent           W   -1234.5   \n"},
      // Amount texts of ten characters and more.
      {record(7, "bonus", "t", 1234567), "7    01/15/07  bonus          t   1.23457e+006\n"},
      {record(8, "bonus", "t", -1234567.5f), "8    01/15/07  bonus          t   -1.23457e+006\n"},
      {record(9, "fee", "x", -0.00001f), "9    01/15/07  fee            x   -1e-005   \n"},
      {record(10, "fee", "x", -123.456f), "10   01/15/07  fee            x   -123.456  \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    char row[tableRowRoom];
    // What writeTableRow returns bounds the string, so the row needs no terminating zero.
    EXPECT_EQ(std::string(row, writeTableRow(row, c.record, defaultCharset())), c.line);
  }
}

std::string repeated(std::string_view text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Each word looked at apart: a control character in any byte of any word,
// however the rest reads, has the row shown escaped. The longest row of all,
// every byte of every word escaped, fits the room a row is given.
TEST(TransactionTable, AControlCharacterInAnyByteOfAWordIsShownEscaped) {
  const std::string date = "01/15/07";
  const std::string type = "groceries";
  const std::string who = "tomw";
  for (const std::string* word : {&date, &type, &who}) {
    for (std::size_t at = 0; at < word->size(); ++at) {
      std::string odd = *word;
      odd[at] = '\x1b';
      // Comparing addresses, not texts, tells which of the three words carries the odd byte in
      // this round.
      const bool isDate = word == &date;
      const bool isType = word == &type;
      const bool isWho = word == &who;
      const TransactionRecord shown{1, *Word<8>::from(isDate ? odd : date), *Word<9>::from(isType ? odd : type),
                                    *Word<4>::from(isWho ? odd : who), 5};
      std::string escaped = odd;
      escaped.replace(at, 1, "\\x1b");
      // An escape is three characters longer than its byte: the date grows from 8 to 11 and passes
      // its column of 10, so no space follows; the type grows from 9 to 12 and keeps three of its
      // 15; the who grows from 4 to 7.
      const std::string expected = "1    " + (isDate ? escaped : date + "  ") +
                                   (isType ? escaped + "   " : type + "      ") + (isWho ? escaped : who) +
                                   "5         \n";
      char row[tableRowRoom];
      EXPECT_EQ(std::string(row, writeTableRow(row, shown, defaultCharset())), expected);
    }
  }
  // The smallest 32-bit number, at 11 characters the longest, is written as a subtraction because
  // 2147483648 does not fit an int.
  const TransactionRecord longest{-2147483647 - 1, *Word<8>::from(std::string(8, '\x7f')),
                                  *Word<9>::from(std::string(9, '\x1b')), *Word<4>::from(std::string(4, '\x9b')),
                                  -1234567.5f};
  char row[tableRowRoom];
  const std::string written(row, writeTableRow(row, longest, defaultCharset()));
  EXPECT_LE(written.size(), tableRowRoom);
  // Each escaped byte takes four characters: 11 for the number, 8 * 4 = 32 for the date and 9 * 4
  // = 36 for the type, with no padding between them.
  EXPECT_EQ(written.substr(0, 11 + 32 + 36), "-2147483648" + repeated("\\x7f", 8) + repeated("\\x1b", 9));
  EXPECT_TRUE(written.ends_with("-1.23457e+006\n")) << written;
}

}  // namespace
