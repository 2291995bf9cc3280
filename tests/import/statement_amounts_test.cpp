/*
 * Runs statementAmount over a table of texts, each paired with a decimal mark, and compares the
 * result's plain decimal text with the expected one. A result is either done and holds a value, or
 * failed and holds a message, so the table test asks done() before it takes the value. A second
 * test pins the wording of the failure.
 */
#include "import/statement_amounts.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Amounts as banks write them, read exactly by the rules' decimal mark; any
// other text is refused rather than read as some number.
TEST(StatementAmounts, ReadExactlyByTheDecimalMark) {
  // The mark that is not the decimal one may only group digits in threes: with a comma as decimal
  // mark "1.665,70" gives 1665.7, but "-110.7" is refused, as one digit follows the point.
  const struct {
    std::string_view text;
    char mark;
    std::string_view plain;  // empty: refused
  } cases[] = {
      {"1.665,70", ',', "1665.7"},
      {"-110,7", ',', "-110.7"},
      {"-110.7", ',', ""},
      {"1.665,70", '.', ""},
      {"1,665.70", '.', "1665.7"},
      {"1,234,567.891", '.', "1234567.891"},
      {"12,50", '.', ""},
      {"1,66", '.', ""},
      {"1.2345,00", ',', ""},
      {"1.234.", ',', ""},
      {".50", '.', ""},
      {"12.", '.', ""},
      {"0.00", '.', "0"},
      {"(12.50)", '.', "-12.5"},
      {"( 12.50 )", '.', "-12.5"},
      {"-(12.50)", '.', ""},
      {"EUR 12,50", ',', "12.5"},
      {"12,50 EUR", ',', "12.5"},
      {"-12,50EUR", ',', "-12.5"},
      {"EUR -12,50", ',', "-12.5"},
      {"12,50 EURO", ',', ""},
      {"$1,234.56", '.', "1234.56"},
      {"-$5.00", '.', "-5"},
      {"\xC2\xA3"
       "3.20",
       '.', "3.2"},
      {"-\xC2\xA3"
       "3.20",
       '.', "-3.2"},
      {"12,50 \xE2\x82\xAC", ',', "12.5"},
      {"($7.25)", '.', "-7.25"},
      {"(7.25) USD", '.', "-7.25"},
      {"+7.25", '.', "7.25"},
      {"  42  ", '.', "42"},
      {"--5", '.', ""},
      {"5-", '.', ""},
      {"1e5", '.', ""},
      {"12 50", '.', ""},
      {"EUR", '.', ""},
      {"", '.', ""},
      {"-", '.', ""},
      {"()", '.', ""},
      {"12.50.", '.', ""},
      {"123456789012345678901234567890.125", '.', "123456789012345678901234567890.125"},
  };
  for (const auto& c : cases) {
    const auto amount = statementAmount(c.text, c.mark);
    // A refusal is compared as empty text, which no amount yields: even "0.00" gives "0".
    EXPECT_EQ(amount.done() ? amount.value().plainText() : "", c.plain) << c.text << " with mark " << c.mark;
  }
}

TEST(StatementAmounts, RefusalNamesTheDecimalMark) {
  EXPECT_EQ(statementAmount("12.5.0", '.').failure(), "no amount with . as its decimal mark");
  EXPECT_EQ(statementAmount("1,2,3", ',').failure(), "no amount with , as its decimal mark");
}

}  // namespace
