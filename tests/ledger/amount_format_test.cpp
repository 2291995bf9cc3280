#include "ledger/amount_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct AmountCase {
  float amount;
  const char* text;
};

const AmountCase kAmountCases[] = {
    {0.0f, "0"},
    {-0.0f, "-0"},
    {1.0f, "1"},
    {-1.0f, "-1"},
    {100.0f, "100"},
    {-45.5f, "-45.5"},
    {0.25f, "0.25"},
    {12.5f, "12.5"},
    {0.1f, "0.1"},
    {-450.0f, "-450"},
    {2000.0f, "2000"},
    {1234.567f, "1234.57"},
    {12345.678f, "12345.7"},
    {2.675f, "2.675"},
    {0.00012345f, "0.00012345"},
    // Exact halves round away from zero, where the C library rounds to even.
    {12345.25f, "12345.3"},
    {-12345.25f, "-12345.3"},
    {123456.5f, "123457"},
    {-123456.5f, "-123457"},
    {100000.5f, "100001"},
    {0.0009765625f, "0.000976563"},
    {10000050.0f, "1.00001e+007"},
    {-10000050.0f, "-1.00001e+007"},
    // Around the switch to exponent notation at a million.
    {999999.0f, "999999"},
    {999999.4f, "999999"},
    {999999.5f, "1e+006"},
    {-999999.5f, "-1e+006"},
    {1000000.0f, "1e+006"},
    {1234567.0f, "1.23457e+006"},
    {123456789.0f, "1.23457e+008"},
    {99999.95f, "100000"},
    // Around the switch at one ten-thousandth.
    {0.0001f, "0.0001"},
    {-0.0001f, "-0.0001"},
    {0.00009999f, "9.999e-005"},
    {0.0000999999f, "9.99999e-005"},
    {0x1.a36e2cp-14f, "0.0001"},  // the float just below 0.0001
    {0.00009999995f, "9.99999e-005"},
    {0.00001f, "1e-005"},
    {-0.00001f, "-1e-005"},
    // The ends of the range.
    {3.4e38f, "3.4e+038"},
    {std::numeric_limits<float>::max(), "3.40282e+038"},
    {-std::numeric_limits<float>::max(), "-3.40282e+038"},
    {1e10f, "1e+010"},
    {std::numeric_limits<float>::min(), "1.17549e-038"},
    {std::numeric_limits<float>::denorm_min(), "1.4013e-045"},
    {-std::numeric_limits<float>::denorm_min(), "-1.4013e-045"},
    {2 * std::numeric_limits<float>::denorm_min(), "2.8026e-045"},
    {1e-40f, "9.99995e-041"},
};

TEST(AmountFormat, WritesTheTableOfAmounts) {
  for (const AmountCase& c : kAmountCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatAmount(c.amount), c.text);
  }
}

TEST(AmountFormat, WritesValuesOutsideTheRangeAsWords) {
  EXPECT_EQ(formatAmount(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(formatAmount(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(formatAmount(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(AmountFormat, AppendsToWhatIsAlreadyThere) {
  std::string out = "1 STO A ";
  appendAmount(out, -35.5f);
  EXPECT_EQ(out, "1 STO A -35.5");
}

// The exact reference: the float's exact decimal expansion, worked out with
// a small big number, then rounded and laid out by hand.

// A whole number in base 10^9 limbs, least significant first.
using BigNumber = std::vector<std::uint64_t>;
constexpr std::uint64_t limbBase = 1000000000;

void multiply(BigNumber& number, std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (std::uint64_t& limb : number) {
    const std::uint64_t product = limb * factor + carry;
    limb = product % limbBase;
    carry = product / limbBase;
  }
  for (; carry != 0; carry /= limbBase) number.push_back(carry % limbBase);
}

void multiplyByPower(BigNumber& number, std::uint64_t base, int power) {
  for (; power > 0; --power) multiply(number, base);
}

std::string decimalDigits(const BigNumber& number) {
  std::string digits = std::to_string(number.back());
  for (std::size_t i = number.size() - 1; i-- > 0;) {
    const std::string limb = std::to_string(number[i]);
    digits += std::string(9 - limb.size(), '0') + limb;
  }
  return digits;
}

// The significant digits of a nonzero magnitude, without trailing zeros,
// and the power of ten of the first.
struct ExactDecimal {
  std::string digits;
  int exponent = 0;
};

ExactDecimal exactDecimal(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const int biased = static_cast<int>(bits >> 23 & 0xff);
  const std::uint32_t fraction = bits & 0x7fffff;
  const std::uint64_t mantissa = biased == 0 ? fraction : fraction | 0x800000;
  const int twoPower = biased == 0 ? -149 : biased - 150;

  BigNumber number{mantissa % limbBase, mantissa / limbBase};
  if (number.back() == 0) number.pop_back();
  int pointAfter = 0;  // digits before the decimal point, counted from the end
  if (twoPower >= 0) {
    multiplyByPower(number, 2, twoPower);
  } else {
    // m * 2^-n = m * 5^n / 10^n
    multiplyByPower(number, 5, -twoPower);
    pointAfter = twoPower;
  }
  ExactDecimal exact;
  exact.digits = decimalDigits(number);
  exact.exponent = static_cast<int>(exact.digits.size()) - 1 + pointAfter;
  while (exact.digits.back() == '0') exact.digits.pop_back();
  return exact;
}

// Six significant digits, halves and above rounded up in magnitude.
ExactDecimal roundedToSix(ExactDecimal exact) {
  if (exact.digits.size() <= 6) return exact;
  const bool up = exact.digits[6] >= '5';
  exact.digits.resize(6);
  if (up) {
    int i = 5;
    while (i >= 0 && exact.digits[i] == '9') exact.digits[i--] = '0';
    if (i >= 0) {
      ++exact.digits[i];
    } else {
      exact.digits = "100000";
      ++exact.exponent;
    }
  }
  return exact;
}

std::string withoutTrailingZeros(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// %g with precision 6, but with a three-digit exponent.
std::string referenceText(float value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return sign + "0";
  const ExactDecimal r = roundedToSix(exactDecimal(std::fabs(value)));
  std::string digits = r.digits + std::string(6 - r.digits.size(), '0');
  if (r.exponent < -4 || r.exponent >= 6) {
    const std::string mantissa = withoutTrailingZeros(digits.substr(0, 1) + "." + digits.substr(1));
    const std::string power = std::to_string(std::abs(r.exponent));
    return sign + mantissa + "e" + (r.exponent < 0 ? "-" : "+") + std::string(3 - power.size(), '0') + power;
  }
  // Fixed notation with 5 - exponent decimals.
  if (r.exponent < 0) digits = std::string(static_cast<std::size_t>(-r.exponent), '0') + digits;
  const std::size_t whole = r.exponent < 0 ? 1 : static_cast<std::size_t>(r.exponent) + 1;
  return sign + withoutTrailingZeros(digits.substr(0, whole) + "." + digits.substr(whole));
}

TEST(AmountFormatReference, AgreesWithTheHandWrittenTable) {
  for (const AmountCase& c : kAmountCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(referenceText(c.amount), c.text);
  }
}

// Compares the formatter with the reference, reporting only the first few
// differences so that a fault does not flood the log.
class ReferenceCheck {
 public:
  void check(float value) {
    ++checked_;
    const std::string expected = referenceText(value);
    const std::string actual = formatAmount(value);
    checkHundredths(value, actual);
    if (actual == expected) return;
    if (++failures_ <= 10)
      ADD_FAILURE() << "bits 0x" << std::hex << std::bit_cast<std::uint32_t>(value) << std::dec << " ("
                    << static_cast<double>(value) << "): wrote " << actual << ", exact rounding is " << expected;
  }
  // The value and its finite neighbours a few steps to either side, of both signs.
  void checkAround(float value, int steps) {
    float below = value;
    float above = value;
    check(value);
    check(-value);
    for (int i = 0; i < steps; ++i) {
      below = std::nextafter(below, 0.0f);
      above = std::nextafter(above, std::numeric_limits<float>::infinity());
      for (float v : {below, above}) {
        if (!std::isfinite(v)) continue;
        check(v);
        check(-v);
      }
    }
  }
  int failures() const { return failures_; }
  int checked() const { return checked_; }

  // The hundredths that the totals take instead of the text, when given,
  // are the text's value.
  void checkHundredths(float value, const std::string& text) {
    std::int64_t hundredths = 0;
    if (!shownHundredths(value, hundredths)) return;
    const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    std::string decimal = (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100);
    if (magnitude % 100 != 0)
      decimal = withoutTrailingZeros(decimal + "." + std::to_string(100 + magnitude % 100).substr(1));
    const std::string unsignedZero = text == "-0" ? "0" : text;
    if (decimal == unsignedZero) return;
    if (++failures_ <= 10)
      ADD_FAILURE() << "bits 0x" << std::hex << std::bit_cast<std::uint32_t>(value) << std::dec << ": wrote " << text
                    << ", hundredths " << hundredths;
  }

 private:
  int failures_ = 0;
  int checked_ = 0;
};

TEST(AmountFormatReference, RandomBitPatternsAcrossTheFiniteRange) {
  std::mt19937 random(20070305);
  ReferenceCheck reference;
  while (reference.checked() < 200000) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(value)) reference.check(value);
  }
  EXPECT_EQ(reference.failures(), 0);
}

TEST(AmountFormatReference, PowersOfTenAndTheSwitchPoints) {
  ReferenceCheck reference;
  for (int power = -45; power <= 38; ++power) reference.checkAround(std::pow(10.0f, static_cast<float>(power)), 4);
  for (float value :
       {999999.5f, 999999.4f, 99999.95f, 0.0001f, 0.00009999f, 0.00009999995f, 0.00001f,
        std::numeric_limits<float>::max(), std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min()})
    reference.checkAround(value, 8);
  EXPECT_EQ(reference.failures(), 0);
}

// A float is exactly halfway between two six-digit neighbours only when it
// equals (2d + 1) / 2 * 10^k for a six-digit d, which happens for k from -9
// to 2: (2d + 1) must then be a multiple of 5^-k, or (2d + 1) * 5^k must fit
// the 24-bit mantissa.
TEST(AmountFormatReference, EveryKindOfExactHalfAndItsNeighbours) {
  std::mt19937 random(1234567);
  ReferenceCheck reference;
  int ties = 0;
  for (int k = -9; k <= 2; ++k) {
    std::uint64_t step = 1;  // 5^-k for negative k
    for (int i = k; i < 0; ++i) step *= 5;
    std::uint64_t highest = 1999999;
    if (k == 2) highest = (1u << 24) / 25;
    const std::uint64_t firstMultiple = (200001 + step - 1) / step;
    const std::uint64_t lastMultiple = highest / step;
    std::uniform_int_distribution<std::uint64_t> pick(firstMultiple, lastMultiple);
    for (int sample = 0; sample < 400; ++sample) {
      const std::uint64_t multiple = pick(random) | 1;  // odd, so 2d + 1 is odd
      if (multiple > lastMultiple) continue;
      std::uint64_t scaledOdd = k < 0 ? multiple : multiple * step;
      for (int i = 0; i < k; ++i) scaledOdd *= 5;
      const float tie = std::ldexp(static_cast<float>(scaledOdd), k - 1);
      const ExactDecimal exact = exactDecimal(tie);
      ASSERT_EQ(exact.digits.size(), 7u) << exact.digits;
      ASSERT_EQ(exact.digits.back(), '5') << exact.digits;
      ++ties;
      reference.checkAround(tie, 3);
    }
  }
  EXPECT_GT(ties, 2000);
  EXPECT_EQ(reference.failures(), 0);
}

// Halfway points that a float cannot hold exactly, over and beyond the
// range where exact halves exist.
TEST(AmountFormatReference, FloatsNearestToSixDigitHalves) {
  std::mt19937 random(42);
  std::uniform_int_distribution<int> sixDigits(100000, 999999);
  ReferenceCheck reference;
  for (int k = -11; k <= 4; ++k) {
    for (int sample = 0; sample < 300; ++sample) {
      const double half = (sixDigits(random) + 0.5) * std::pow(10.0, k);
      reference.checkAround(static_cast<float>(half), 3);
    }
  }
  EXPECT_EQ(reference.failures(), 0);
}

TEST(AmountFormatReference, MoneyAmountsWithTwoDecimals) {
  std::mt19937 random(2007);
  std::uniform_int_distribution<std::int64_t> cents(-1000000000, 1000000000);
  ReferenceCheck reference;
  for (std::int64_t c = -100000; c <= 100000; ++c) reference.check(static_cast<float>(c / 100.0));
  for (int sample = 0; sample < 100000; ++sample) reference.check(static_cast<float>(cents(random) / 100.0));
  EXPECT_EQ(reference.failures(), 0);
}

}  // namespace
