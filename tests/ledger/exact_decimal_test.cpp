#include "ledger/exact_decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct SumCase {
  std::vector<std::string> amounts;
  std::string expected;
};

// The sums as texts, through the fast whole-billionths path and the general
// one, which must agree, and the sum's own text as its value's.
TEST(ExactDecimal, SumsAmountTextsExactly) {
  const SumCase cases[] = {
      {{}, "0.00"},
      {{"12.5"}, "12.50"},
      {{"-45.5", "45.5"}, "0.00"},
      {{"1.23457e+006"}, "1234570.00"},
      {{"1e-005"}, "0.00001"},
      {{"1E-5", "+.5"}, "0.50001"},
      {{"0.000123457"}, "0.000123457"},
      {{"1e-010"}, "0.0000000001"},
      {{"3.40282e+038", "-3.40282e+038", "1"}, "1.00"},
      {{"1e-40", "-1"}, "-0.9999999999999999999999999999999999999999"},
      {{"12.34567890123456789"}, "12.34567890123456789"},
      {{"0e99999", "-0.0"}, "0.00"},
      {{"9000000000", "9000000000", "9000000000"}, "27000000000.00"},
      {{"-9000000000", "-9000000000", "0.001"}, "-17999999999.999"},
      {{"123456789.123456789", "-999999999"}, "-876543209.876543211"},
      {{"1234.55555555555555555555", "1234567890123456789012"}, "1234567890123456790246.55555555555555555555"},
      {{"5.", ".5", "-0"}, "5.50"},
  };
  for (const SumCase& c : cases) {
    SCOPED_TRACE(c.expected);
    ExactSum sum;
    ExactDecimal general;
    for (const std::string& amount : c.amounts) {
      sum.add(amount);
      general += ExactDecimal::fromText(amount);
    }
    EXPECT_EQ(sum.value().text(), c.expected);
    EXPECT_EQ(sum.text(), c.expected);
    EXPECT_EQ(general.text(), c.expected);
  }
}

TEST(ExactDecimal, OrdersByValue) {
  const auto of = [](const char* text) { return ExactDecimal::fromText(text); };
  EXPECT_LT(compare(of("-450"), of("-19.625")), 0);
  EXPECT_GT(compare(of("0.00001"), of("0")), 0);
  EXPECT_EQ(compare(of("1.5"), of("15e-1")), 0);
  EXPECT_LT(compare(of("-1e-40"), of("0")), 0);
  // An exponent larger than any cap on exponents alone, offset by as many
  // places of fraction: the value is one.
  const std::string longOne = "0." + std::string(199'999, '0') + "1e200000";
  EXPECT_EQ(compare(of(longOne.c_str()), of("1")), 0);
  EXPECT_EQ(ExactDecimal::fromText(longOne).amountText(), "1");
}

// Six significant digits, halves away from zero, in the files' notation:
// the exponent form from a million up and below one ten-thousandth.
TEST(ExactDecimal, ShowsAmountTextsAtSixSignificantDigits) {
  const struct {
    const char* value;
    const char* shown;
  } cases[] = {
      {"0", "0"},
      {"-0.00", "0"},
      {"2394.5", "2394.5"},
      {"2000.00", "2000"},
      {"-1999.9998", "-2000"},
      {"1234567.5", "1.23457e+006"},
      {"1234565", "1.23457e+006"},
      {"-1234565", "-1.23457e+006"},
      {"1234564.999999", "1.23456e+006"},
      {"999999.5", "1e+006"},
      {"999999.49", "999999"},
      {"99999.95", "100000"},
      {"1000000", "1e+006"},
      {"123456", "123456"},
      {"0.0001", "0.0001"},
      {"0.000099999", "9.9999e-005"},
      {"0.00009999995", "0.0001"},
      {"0.00001", "1e-005"},
      {"1e-45", "1e-045"},
      {"6e38", "6e+038"},
      {"1000000000000000000000000000000000000000000000000", "1e+048"},
      {"-677.43", "-677.43"},
      {"12.345678", "12.3457"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ExactDecimal::fromText(c.value).amountText(), c.shown);
  }
}

TEST(ExactDecimal, RoundsUpToTheNextWholeNumber) {
  const struct {
    const char* value;
    std::int64_t ceiling;
  } cases[] = {
      {"0", 0},           {"1.01", 2}, {"-1.99", -1},  {"2147485647.5", 2147485648},   {"100", 100},
      {"0.000000001", 1}, {"-0.5", 0}, {"-100", -100}, {"99.999999999999999999", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ExactDecimal::fromText(c.value).ceiling(), c.ceiling);
  }
}

// Sums of billionths alone are ordered by them; any other sum by its value.
TEST(ExactDecimal, SumsOrderByValue) {
  const auto sum = [](std::initializer_list<const char*> amounts) {
    ExactSum total;
    for (const char* amount : amounts) total.add(amount);
    return total;
  };
  EXPECT_LT(compare(sum({"-450"}), sum({"-19.625"})), 0);
  EXPECT_EQ(compare(sum({"1.5"}), sum({"15e-1"})), 0);
  EXPECT_EQ(compare(sum({}), sum({"5", "-5"})), 0);
  EXPECT_LT(compare(sum({"-1e-40"}), sum({})), 0);
  EXPECT_GT(compare(sum({"1e-10"}), sum({"-0.000000001"})), 0);
  EXPECT_GT(compare(sum({"9000000000", "9000000000"}), sum({"17999999999.999999999"})), 0);
}

}  // namespace
