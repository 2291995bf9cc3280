/*
 * Runs tables of texts through parseWholeInteger and parseWholeAmount, which give a value only if
 * the entire text is one number that fits the type, and nullopt otherwise. Texts that neither may
 * accept are shared by both parsers; the other two tables each serve one of them, since a text
 * such as "1e3" is an amount but not an integer.
 */
#include "ledger/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

struct IntegerCase {
  const char* text;
  std::optional<std::int32_t> value;
};

// Leading zeros do not mean octal, so "08" is 8. The limits of 32 bits are accepted and the next
// number beyond either is refused, not clamped.
const IntegerCase kIntegerCases[] = {
    {"12", 12},
    {"0", 0},
    {"-12", -12},
    {"+5", 5},
    {"08", 8},
    {"09", 9},
    {"007", 7},
    {"-0", 0},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"12.5", std::nullopt},
    {"1e3", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999", std::nullopt},
};

// Text that is no number at all, or more than one.
const char* const kNeitherNumber[] = {
    "",     "abc", "12abc", "--5",   "+-5", "-+5", "++5", "+",    "-",
    "0x10", " 12", "12 ",   "1,000", "nan", "inf", "1 2", "12\n",
};

TEST(NumberText, RefusesWhatIsNotWhollyANumber) {
  for (const char* text : kNeitherNumber) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parseWholeInteger(text), std::nullopt);
    EXPECT_EQ(parseWholeAmount(text), std::nullopt);
  }
}

TEST(NumberText, ReadsWholeIntegersOnly) {
  for (const IntegerCase& c : kIntegerCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseWholeInteger(c.text), c.value);
  }
}

struct AmountCase {
  const char* text;
  std::optional<float> value;
};

// 1e-40 is below the normal float range but still representable, so it is read; 1e-50 would shrink
// to zero and is refused, as is 1e39 at the other end.
const AmountCase kAmountCases[] = {
    {"12", 12.0f},
    {"-12.5", -12.5f},
    {"+5", 5.0f},
    {"+.5", 0.5f},
    {".5", 0.5f},
    {"-.5", -0.5f},
    {"12.", 12.0f},
    {"12.50", 12.5f},
    {"1e3", 1000.0f},
    {"1E3", 1000.0f},
    {"1.5e-3", 0.0015f},
    {"-4.5e+2", -450.0f},
    {"08", 8.0f},
    {"0", 0.0f},
    {"1234.567", 1234.567f},
    {"3.4e38", 3.4e38f},
    {"1e-40", 1e-40f},
    {"12.5.3", std::nullopt},
    {"NaN", std::nullopt},
    {"-nan", std::nullopt},
    {"+inf", std::nullopt},
    {"-infinity", std::nullopt},
    {"1e39", std::nullopt},
    {"-1e39", std::nullopt},
    {"1e-50", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {".", std::nullopt},
    {"e3", std::nullopt},
    {"0x1p3", std::nullopt},
    {"1,5", std::nullopt},
};

TEST(NumberText, ReadsWholeFiniteAmountsOnly) {
  for (const AmountCase& c : kAmountCases) {
    SCOPED_TRACE(c.text);
    // The comparison is exact: "1234.567" must give the very float that the literal gives.
    EXPECT_EQ(parseWholeAmount(c.text), c.value);
  }
}

TEST(NumberText, KeepsTheSignOfNegativeZero) {
  const auto zero = parseWholeAmount("-0");
  ASSERT_TRUE(zero);
  EXPECT_EQ(*zero, 0.0f);
  // Negative zero compares equal to zero, so the check above cannot see a lost sign; only signbit
  // can.
  EXPECT_TRUE(std::signbit(*zero));
}

}  // namespace
