/*
 * Checks how the start of a text is read as a plain decimal, and when that reading may become a
 * float. Both tests run tables of texts through readPlainDecimal as begin and end pointers; the
 * second then asks the result for its nearest float.
 */
#include "ledger/amount_text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct PlainCase {
  std::string_view text;
  int mostDigits;
  bool negative;
  std::uint64_t digits;
  // Leading zeros count too: "0012" has a count of 4 although its digits are just 12.
  int count;
  int places;
  std::size_t length;  // how much of the text was read
};

TEST(PlainDecimal, ReadsSignDigitsAndPointAndStopsAtAnythingElse) {
  const PlainCase cases[] = {
      {"-45.5 ", 7, true, 455, 3, 1, 5},
      {"12", 7, false, 12, 2, 0, 2},
      {"5.", 7, false, 5, 1, 0, 2},
      {".5", 7, false, 5, 1, 1, 2},
      {"1.5e3", 7, false, 15, 2, 1, 3},
      {"-", 7, true, 0, 0, 0, 1},
      {"+5", 7, false, 0, 0, 0, 0},
      {"1.2.3", 7, false, 12, 2, 1, 3},
      {"0012", 7, false, 12, 4, 0, 4},
      // One digit beyond the most is read, so that the caller sees too many.
      {"12345678", 7, false, 12345678, 8, 0, 8},
      {"123456789", 7, false, 12345678, 8, 0, 8},
      {"1234.56789", 7, false, 12345678, 8, 4, 9},
  };
  for (const PlainCase& c : cases) {
    const PlainDecimal read = readPlainDecimal(c.text.data(), c.text.data() + c.text.size(), c.mostDigits);
    EXPECT_EQ(read.negative, c.negative) << c.text;
    EXPECT_EQ(read.digits, c.digits) << c.text;
    EXPECT_EQ(read.count, c.count) << c.text;
    EXPECT_EQ(read.places, c.places) << c.text;
    EXPECT_EQ(static_cast<std::size_t>(read.end - c.text.data()), c.length) << c.text;
  }
}

// Ten places is the limit because 10^10 is 2^10 * 5^10 and 5^10 = 9765625 fits a float's 24-bit
// mantissa, while 5^11 = 48828125 does not. With both operands exact, the division rounds only
// once.
TEST(PlainDecimal, GivesTheNearestFloatOnlyWhereTheDivisionIsExact) {
  struct FloatCase {
    std::string_view text;
    bool given;
    float value;
  };
  const FloatCase cases[] = {
      {"-45.5", true, -45.5f},
      {"0.1", true, 0.1f},
      {"16777215", true, 16777215.0f},
      {"16777216", false, 0},  // 2^24: no longer every whole number is a float
      {"1.0000000001", false, 0},
      {"0.0000000001", true, 1e-10f},
      {"0.00000000001", false, 0},         // eleven places
      {"00000000000000000001", false, 0},  // more digits than are held exactly
  };
  for (const FloatCase& c : cases) {
    const PlainDecimal read =
        readPlainDecimal(c.text.data(), c.text.data() + c.text.size(), PlainDecimal::mostExactDigits);
    // No case expects 7, so finding it afterwards shows that a refusal left the output untouched.
    float value = 7;
    ASSERT_EQ(read.nearestFloat(value), c.given) << c.text;
    EXPECT_EQ(value, c.given ? c.value : 7) << c.text;
  }
}

}  // namespace
