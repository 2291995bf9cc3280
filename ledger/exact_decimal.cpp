/*
 * Does exact arithmetic on amount texts and writes the results in several notations. A text is
 * split into sign, digits and exponent; the digits are packed into limbs, and a scale tells how
 * many of them follow the point. Sums first bring both sides to one scale. The arithmetic relies
 * on there being no zero limb at the top, so zero is an empty vector and never negative; trim
 * restores this after building or adding. ExactSum counts in int64 billionths and spills into an
 * ExactDecimal, so its value is both parts together.
 */
#include "ledger/exact_decimal.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>

#include "ledger/amount_format.h"
#include "ledger/amount_text.h"

namespace {

// With nine decimal digits to a limb, a limb is a fixed-width piece of the decimal text, and limb
// times factor plus carry fits a uint64.
constexpr std::uint32_t limbBase = 1'000'000'000;
constexpr int limbDigits = 9;
// Beyond its digits, the exponent of any amount the reader accepts lies far
// inside this: a longer one only meets a zero mantissa, which it leaves zero.
constexpr long exponentBeyondDigits = 100'000;

using Limbs = std::vector<std::uint32_t>;

// The carry stays below the factor, so one new top limb is enough for a factor below limbBase;
// multiplyByPowerOfTen passes at most 10^8.
void multiplyBy(Limbs& limbs, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : limbs) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product % limbBase);
    carry = product / limbBase;
  }
  if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
}

// Nines of zeros go in as whole limbs at the low end, the rest as a factor: a power of 11 is one
// zero limb and times 100. The power must not be negative.
void multiplyByPowerOfTen(Limbs& limbs, int power) {
  // Zero must stay an empty vector; zero limbs put in here would make isZero false.
  if (limbs.empty()) return;
  limbs.insert(limbs.begin(), static_cast<std::size_t>(power / limbDigits), 0);
  std::uint32_t factor = 1;
  for (int i = 0; i < power % limbDigits; ++i) factor *= 10;
  multiplyBy(limbs, factor);
}

// More limbs mean a larger number only because neither side has a zero limb at the top.
int compareMagnitudes(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

void addMagnitude(Limbs& a, const Limbs& b) {
  if (a.size() < b.size()) a.resize(b.size(), 0);
  std::uint32_t carry = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // At most 999999999 + 999999999 + 1, which still fits a uint32.
    const std::uint32_t sum = a[i] + (i < b.size() ? b[i] : 0) + carry;
    carry = sum >= limbBase ? 1 : 0;
    a[i] = sum - carry * limbBase;
  }
  if (carry != 0) a.push_back(carry);
}

// a - b, for a not smaller than b.
void subtractMagnitude(Limbs& a, const Limbs& b) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::int64_t difference = std::int64_t{a[i]} - (i < b.size() ? b[i] : 0) - borrow;
    borrow = difference < 0 ? 1 : 0;
    // A borrow adds one limbBase back: 3 - 5 leaves 999999998 and takes 1 from the next limb. Top
    // limbs may become zero, so operator+= trims afterwards.
    a[i] = static_cast<std::uint32_t>(difference + borrow * limbBase);
  }
}

// Cuts from the right, so that only the top limb can be short: 1234567890 gives 234567890, then 1.
Limbs limbsOfDigits(std::string_view digits) {
  Limbs limbs;
  for (std::size_t end = digits.size(); end > 0;) {
    const std::size_t start = end > limbDigits ? end - limbDigits : 0;
    std::uint32_t limb = 0;
    for (std::size_t i = start; i < end; ++i) limb = limb * 10 + static_cast<std::uint32_t>(digits[i] - '0');
    limbs.push_back(limb);
    end = start;
  }
  return limbs;
}

std::string digitsOf(const Limbs& limbs) {
  if (limbs.empty()) return "0";
  std::string digits = std::to_string(limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string limb = std::to_string(limbs[i]);
    // Limbs below the top one get their leading zeros back: 1 above 5 is 1000000005, not 15.
    digits.append(limbDigits - limb.size(), '0');
    digits += limb;
  }
  return digits;
}

// An amount text taken apart: its sign, its digits without the point, and
// the power of ten they are multiplied by.
struct AmountParts {
  bool negative = false;
  // Both views point into the text given to partsOf, which must outlive them.
  std::string_view integer;
  std::string_view fraction;
  long exponent = 0;
};

AmountParts partsOf(std::string_view text) {
  AmountParts parts;
  const char* p = text.data();
  const char* const end = p + text.size();
  if (p != end && *p == '+') ++p;
  const PlainDecimal plain = readPlainDecimal(p, end, std::numeric_limits<int>::max());
  parts.negative = plain.negative;
  parts.integer = std::string_view(p + (plain.negative ? 1 : 0), static_cast<std::size_t>(plain.count - plain.places));
  parts.fraction = std::string_view(plain.end - plain.places, static_cast<std::size_t>(plain.places));
  p = plain.end;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negativeExponent = false;
    if (p != end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    // The digits can move the point by up to their number, so the cap grows
    // with the text: "0.<199999 zeros>1e200000" is 1.
    const long largestExponent = exponentBeyondDigits + static_cast<long>(text.size());
    // Capping at each digit, not after the last, keeps a very long exponent from overflowing.
    for (; p != end && isDigit(*p); ++p) parts.exponent = std::min(largestExponent, parts.exponent * 10 + (*p - '0'));
    if (negativeExponent) parts.exponent = -parts.exponent;
  }
  return parts;
}

}  // namespace

ExactDecimal ExactDecimal::fromText(std::string_view text) {
  const AmountParts parts = partsOf(text);
  std::string digits(parts.integer);
  digits += parts.fraction;
  const std::size_t firstDigit = digits.find_first_not_of('0');
  ExactDecimal value;
  // Zero leaves before its exponent is used, so 0e99999 appends no zeros and gets no scale.
  if (firstDigit == std::string::npos) return value;
  digits.erase(0, firstDigit);
  // Joining the fraction to the integer lowers the power by its length: 1.23457e+006 is 123457
  // with power 1, so 1234570 at scale 0; 1e-005 has power -5 and is 1 at scale 5.
  const long power = parts.exponent - static_cast<long>(parts.fraction.size());
  if (power > 0) digits.append(static_cast<std::size_t>(power), '0');
  value.scale_ = power < 0 ? static_cast<int>(-power) : 0;
  value.limbs_ = limbsOfDigits(digits);
  value.negative_ = parts.negative;
  value.trim();
  return value;
}

ExactDecimal ExactDecimal::fromUnits(std::int64_t units, int scale) {
  ExactDecimal value;
  value.negative_ = units < 0;
  // The magnitude of the smallest int64 does not fit an int64: go unsigned.
  std::uint64_t magnitude = value.negative_ ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  // -45500000000 at scale 9, which is -45.5, gives the limbs 500000000 and 45.
  for (; magnitude != 0; magnitude /= limbBase)
    value.limbs_.push_back(static_cast<std::uint32_t>(magnitude % limbBase));
  value.scale_ = scale;
  value.trim();
  return value;
}

// Keeps the value and adds decimals: 12.5, held as 125 at scale 1, is 12500 at scale 3. The new
// scale must not be below the old one.
void ExactDecimal::scaleTo(int scale) {
  multiplyByPowerOfTen(limbs_, scale - scale_);
  scale_ = scale;
}

// The scale stays as it is, so a sum may end in zero decimals, such as 1200 at scale 2; the text
// writers drop them.
void ExactDecimal::trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  if (limbs_.empty()) negative_ = false;
}

// For 1.5 + -2.25 the sides become 150 and 225 at scale 2; the signs differ and 225 is larger, so
// the result is 75 with its sign: -0.75.
ExactDecimal& ExactDecimal::operator+=(const ExactDecimal& other) {
  if (other.isZero()) return *this;
  if (other.scale_ > scale_) scaleTo(other.scale_);
  ExactDecimal aligned;
  const ExactDecimal* added = &other;
  if (other.scale_ < scale_) {
    // The other side is const, so a copy of it is scaled.
    aligned = other;
    aligned.scaleTo(scale_);
    added = &aligned;
  }
  if (negative_ == added->negative_ || isZero()) {
    addMagnitude(limbs_, added->limbs_);
    negative_ = added->negative_;
  } else if (compareMagnitudes(limbs_, added->limbs_) >= 0) {
    subtractMagnitude(limbs_, added->limbs_);
  } else {
    Limbs larger = added->limbs_;
    subtractMagnitude(larger, limbs_);
    limbs_ = std::move(larger);
    negative_ = added->negative_;
  }
  trim();
  return *this;
}

// Subtracting aligns the scales, so 12.5 and 12.50 compare equal although their limbs differ.
int compare(const ExactDecimal& a, const ExactDecimal& b) {
  ExactDecimal difference = a;
  difference += -b;
  if (difference.isZero()) return 0;
  return difference.isNegative() ? -1 : 1;
}

std::string ExactDecimal::text() const {
  constexpr std::size_t fewestDecimals = 2;
  std::string digits = digitsOf(limbs_);
  const auto scale = static_cast<std::size_t>(scale_);
  // Makes sure a digit stands before the point: 0.125 is 125 at scale 3 and becomes 0125, with the
  // point after the first digit.
  if (digits.size() <= scale) digits.insert(0, scale - digits.size() + 1, '0');
  const std::size_t point = digits.size() - scale;
  std::size_t end = digits.size();
  while (end > point + fewestDecimals && digits[end - 1] == '0') --end;
  // One string, made once: the sign, the whole part, the point, the decimals.
  std::string text;
  text.reserve(end + fewestDecimals + 2);
  if (negative_) text += '-';
  text.append(digits, 0, point);
  text += '.';
  text.append(digits, point, end - point);
  // 45.5 gets one zero here, a number at scale 0 gets two.
  if (end - point < fewestDecimals) text.append(fewestDecimals - (end - point), '0');
  return text;
}

std::string ExactDecimal::plainText() const {
  std::string digits = digitsOf(limbs_);
  // At scale 0 the end zeros belong to the number: 1234570 must keep its last one.
  if (scale_ == 0) return (negative_ ? "-" : "") + digits;
  if (static_cast<int>(digits.size()) <= scale_)
    digits.insert(0, static_cast<std::size_t>(scale_) - digits.size() + 1, '0');
  const std::size_t point = digits.size() - static_cast<std::size_t>(scale_);
  // For 1200 at scale 2 this lies before the point, so the text is 12 without a point.
  const std::size_t end = digits.find_last_not_of('0');
  std::string plain = negative_ ? "-" : "";
  plain.append(digits, 0, point);
  if (end != std::string::npos && end >= point) plain.append(1, '.').append(digits, point, end + 1 - point);
  return plain;
}

std::string ExactDecimal::amountText() const {
  constexpr std::size_t significantDigits = 6;
  std::string digits = digitsOf(limbs_);
  // The power of ten of the first digit: 2394.5 is 23945 at scale 1, so 5 - 1 - 1 = 3.
  int exponent = static_cast<int>(digits.size()) - 1 - scale_;
  if (digits.size() > significantDigits) {
    // The seventh digit alone tells: 5 or more is at least half a unit.
    const bool up = digits[significantDigits] >= '5';
    digits.resize(significantDigits);
    for (std::size_t i = digits.size(); up && i-- > 0;) {
      if (digits[i] != '9') {
        ++digits[i];
        break;
      }
      digits[i] = '0';
      // Every digit was a 9: 9999995 is cut to 999999, turns to 000000, then to 100000 with the
      // exponent raised from 6 to 7.
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
      }
    }
  }
  const std::size_t last = digits.find_last_not_of('0');
  digits.resize(last == std::string::npos ? 0 : last + 1);
  char text[longestAmountText];
  return std::string(text, writeAmountDigits(text, negative_, digits, exponent));
}

std::int64_t ExactDecimal::ceiling() const {
  const std::string digits = digitsOf(limbs_);
  const std::size_t wholeDigits = digits.size() > static_cast<std::size_t>(scale_) ? digits.size() - scale_ : 0;
  std::int64_t whole = 0;
  for (std::size_t i = 0; i < wholeDigits; ++i) whole = whole * 10 + (digits[i] - '0');
  const bool fraction = digits.find_first_not_of('0', wholeDigits) != std::string::npos;
  // Dropping the decimals already rounds a negative value up, so only a positive one with a
  // fraction needs the extra 1.
  if (negative_) return -whole;
  return fraction ? whole + 1 : whole;
}

double ExactDecimal::approximate() const { return std::stod(text()); }

namespace {

// An amount as the program writes it most often: an optional minus sign,
// at most nine digits before the point and at most nine after it. Gives its
// value in billionths, or false for any other text.
bool plainBillionths(std::string_view text, std::int64_t& units) {
  constexpr int mostDigits = 9;
  const char* const end = text.data() + text.size();
  // Never more than eighteen digits, which an int64 holds.
  const PlainDecimal plain = readPlainDecimal(text.data(), end, 2 * mostDigits);
  if (plain.end != end || plain.count == 0 || plain.count - plain.places > mostDigits || plain.places > mostDigits)
    return false;
  static constexpr std::int64_t scales[] = {1'000'000'000, 100'000'000, 10'000'000, 1'000'000, 100'000,
                                            10'000,        1'000,       100,        10,        1};
  // -45.5 has the digits 455 and one place, so 455 * 100000000 gives 45500000000 before the sign.
  const std::int64_t value = static_cast<std::int64_t>(plain.digits) * scales[plain.places];
  units = plain.negative ? -value : value;
  return true;
}

}  // namespace

namespace {

// Whether an amount text is already plain decimal notation with no digit it
// does not need: an optional minus sign, a whole part without leading zeros,
// a fraction without trailing zeros, and not a negative zero.
bool alreadyPlain(std::string_view text) {
  const char* const end = text.data() + text.size();
  const PlainDecimal plain = readPlainDecimal(text.data(), end, std::numeric_limits<int>::max());
  const char* const whole = text.data() + (plain.negative ? 1 : 0);
  const int wholeDigits = plain.count - plain.places;
  // Refuses left-over text such as an exponent, a missing whole part as in .5, and a leading zero
  // as in 012.
  if (plain.end != end || wholeDigits == 0 || (wholeDigits > 1 && *whole == '0')) return false;
  const bool point = plain.end != whole + wholeDigits;
  if (!point) return !(plain.negative && *whole == '0');
  // Refuses 12. for its bare point and 12.50 for its last zero.
  return plain.places > 0 && text.back() != '0';
}

}  // namespace

void appendPlainAmount(std::string& out, std::string_view amountText) {
  if (alreadyPlain(amountText))
    out += amountText;
  else
    out += ExactDecimal::fromText(amountText).plainText();
}

// The unique_ptr cannot be shared, so each copy gets an ExactDecimal of its own.
ExactSum::ExactSum(const ExactSum& other)
    : units_(other.units_),
      rest_(other.rest_ ? std::make_unique<ExactDecimal>(*other.rest_) : nullptr),
      added_(other.added_) {}

ExactSum& ExactSum::operator=(const ExactSum& other) {
  // The copy is complete before anything is replaced, so this sum is unchanged if making it
  // throws. The assignment here is the move one.
  if (this != &other) *this = ExactSum(other);
  return *this;
}

ExactDecimal& ExactSum::rest() {
  if (!rest_) rest_ = std::make_unique<ExactDecimal>();
  return *rest_;
}

void ExactSum::add(std::string_view amountText) {
  // Set even for an amount of zero: empty tells whether anything was added, not whether the sum is
  // zero.
  added_ = true;
  if (std::int64_t units = 0; plainBillionths(amountText, units)) {
    addUnits(units);
    return;
  }
  const AmountParts parts = partsOf(amountText);
  // Fast only for up to 18 significant digits whose value is a whole number
  // of billionths; leading zeros are no digits.
  std::string_view integer = parts.integer;
  while (!integer.empty() && integer.front() == '0') integer.remove_prefix(1);
  // The power of ten that turns the joined digits into billionths: 1.23457e+006 gives 6 - 5 + 9 =
  // 10. Below zero, as for 1e-010, the amount is finer than a billionth.
  const long power = parts.exponent - static_cast<long>(parts.fraction.size()) + unitScale;
  constexpr std::size_t mostDigits = 18;
  if (power >= 0 && power <= static_cast<long>(mostDigits) && integer.size() + parts.fraction.size() <= mostDigits) {
    std::int64_t units = 0;
    for (const std::string_view part : {integer, parts.fraction})
      for (const char digit : part) units = units * 10 + (digit - '0');
    bool fits = true;
    for (long i = 0; i < power && fits; ++i) {
      // Tested before multiplying, since signed overflow is undefined. units_ is still untouched,
      // so the exact path below can take the whole amount.
      fits = units <= std::numeric_limits<std::int64_t>::max() / 10;
      units *= fits ? 10 : 1;
    }
    if (fits) {
      addUnits(parts.negative ? -units : units);
      return;
    }
  }
  rest() += ExactDecimal::fromText(amountText);
}

void ExactSum::addUnits(std::int64_t units) {
  constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  // Rearranged so that the test itself cannot overflow.
  const bool overflows = units > 0 ? units_ > largest - units : units_ < -largest - units;
  if (overflows) {
    // The old count moves to the rest and counting starts again from this amount, so the total is
    // kept.
    rest() += ExactDecimal::fromUnits(units_, unitScale);
    units_ = 0;
  }
  units_ += units;
}

void ExactSum::add(const ExactSum& other) {
  // Adding an empty sum to an empty one leaves it empty.
  added_ = added_ || other.added_;
  addUnits(other.units_);
  if (other.rest_) rest() += *other.rest_;
}

ExactDecimal ExactSum::value() const {
  ExactDecimal sum = rest_ ? *rest_ : ExactDecimal();
  sum += ExactDecimal::fromUnits(units_, unitScale);
  return sum;
}

// Must give the same text as ExactDecimal::text, since which way is taken depends only on how the
// sum was reached.
std::string ExactSum::text() const {
  if (!billionthsAlone()) return value().text();
  constexpr std::uint64_t perUnit = 1'000'000'000;
  constexpr std::size_t fewestDecimals = 2;
  const std::uint64_t magnitude =
      units_ < 0 ? 0 - static_cast<std::uint64_t>(units_) : static_cast<std::uint64_t>(units_);
  char digits[32];
  char* end = digits;
  if (units_ < 0) *end++ = '-';
  end = std::to_chars(end, digits + sizeof digits, magnitude / perUnit).ptr;
  // Twenty digits always fit; said so that no compiler takes the buffer for full.
  if (end >= digits + sizeof digits - 10) return value().text();
  *end++ = '.';
  // The nine decimals, less the zeros after the second.
  char* const decimals = end;
  // Written with a 1 in front, which keeps the zeros before the first digit.
  std::to_chars(decimals, digits + sizeof digits, magnitude % perUnit + perUnit);
  // Drops the 1 in front: for 45.5 the remainder is written as 1500000000, becomes 500000000, and
  // is then cut to 50. The ranges overlap, hence memmove.
  std::memmove(decimals, decimals + 1, 9);
  end = decimals + 9;
  while (end > decimals + fewestDecimals && end[-1] == '0') --end;
  return std::string(digits, end);
}
