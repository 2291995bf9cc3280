#include "ledger/amount_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "ledger/eight_bytes.h"

namespace {

constexpr int significantDigits = 6;
constexpr std::string_view nanText = "nan";
constexpr std::string_view infinityText = "inf";
constexpr std::string_view negativeInfinityText = "-inf";

// The value as sign, significant digits without trailing zeros, and the
// decimal exponent of the first digit.
struct DecimalDigits {
  bool negative = false;
  char digits[significantDigits] = {};
  int count = 0;
  int exponent = 0;
};

// Takes "d.ddde+XX" as written by to_chars in scientific notation, keeping at
// most six digits. Returns how many digits the mantissa had in all.
int fromScientific(const char* text, const char* end, DecimalDigits& result) {
  if (*text == '-') {
    result.negative = true;
    ++text;
  }
  int mantissaDigits = 0;
  for (; text != end && *text != 'e'; ++text) {
    if (*text == '.') continue;
    if (result.count < significantDigits) result.digits[result.count++] = *text;
    ++mantissaDigits;
  }
  while (result.count > 1 && result.digits[result.count - 1] == '0') --result.count;
  const bool negativeExponent = text + 1 < end && text[1] == '-';
  int exponent = 0;
  for (text += 2; text < end; ++text) exponent = exponent * 10 + (*text - '0');
  result.exponent = negativeExponent ? -exponent : exponent;
  return mantissaDigits;
}

// 2 * magnitude * 10^scale, when that is a whole number small enough to
// matter; magnitude = mantissa * 2^(twoPower - 1).
std::optional<std::uint64_t> twiceScaled(std::uint64_t mantissa, int twoPower, int scale) {
  static constexpr std::uint64_t powersOfTen[] = {1,      10,      100,      1000,      10000,
                                                  100000, 1000000, 10000000, 100000000, 1000000000};
  if (scale >= 0) {
    const std::uint64_t x = mantissa * powersOfTen[scale];
    if (twoPower >= 0) return twoPower > 21 ? std::nullopt : std::optional(x << twoPower);
    if (-twoPower >= 63 || (x & ((std::uint64_t{1} << -twoPower) - 1)) != 0) return std::nullopt;
    return x >> -twoPower;
  }
  const std::uint64_t divisor = powersOfTen[-scale];
  if (twoPower >= 0) {
    if (twoPower > 30) return std::nullopt;
    const std::uint64_t x = mantissa << twoPower;
    return x % divisor == 0 ? std::optional(x / divisor) : std::nullopt;
  }
  if (-twoPower > 30) return std::nullopt;
  const std::uint64_t fullDivisor = divisor << -twoPower;
  return mantissa % fullDivisor == 0 ? std::optional(mantissa / fullDivisor) : std::nullopt;
}

// True when the exact value lies exactly halfway between two neighbours of
// six significant digits: magnitude * 10^s = d + 1/2 for a six-digit d. Only
// then does rounding half away from zero differ from the library's rounding
// half to even. A float can only be such a tie for s between -2 and 9.
bool isSixDigitTie(float magnitude) {
  int binaryExponent = 0;
  const double fraction = std::frexp(static_cast<double>(magnitude), &binaryExponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
  const int twoPower = binaryExponent - 24 + 1;
  for (int scale = -2; scale <= 9; ++scale) {
    const auto twice = twiceScaled(mantissa, twoPower, scale);
    if (twice && (*twice & 1) != 0 && *twice > 200000 && *twice < 2000000) return true;
  }
  return false;
}

DecimalDigits roundedDigits(float amount) {
  char buffer[64];
  DecimalDigits result;
  // Fast path: when the shortest text that reads back as this float has at
  // most six digits, it is also the six-digit rounding of the exact value.
  // Not for subnormal floats: their steps are too coarse, so the shortest
  // text (1e-45) can be far from the exact value (1.4013e-45).
  const bool subnormal = amount != 0 && std::fabs(amount) < std::numeric_limits<float>::min();
  const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::scientific);
  if (fromScientific(buffer, shortest.ptr, result) <= significantDigits && !subnormal) return result;

  double exact = amount;
  if (isSixDigitTie(std::fabs(amount))) {
    exact = std::nextafter(
        exact, exact < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
  }
  const auto rounded =
      std::to_chars(buffer, buffer + sizeof buffer, exact, std::chars_format::scientific, significantDigits - 1);
  result = DecimalDigits{};
  fromScientific(buffer, rounded.ptr, result);
  return result;
}

char* writeChars(char* out, const char* first, const char* last) {
  while (first != last) *out++ = *first++;
  return out;
}

char* writeText(char* out, std::string_view text) { return writeChars(out, text.data(), text.data() + text.size()); }

char* writeZeros(char* out, int count) {
  for (; count > 0; --count) *out++ = '0';
  return out;
}

char* writeExponent(char* out, int exponent) {
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  *out++ = static_cast<char>('0' + magnitude / 100);
  *out++ = static_cast<char>('0' + magnitude / 10 % 10);
  *out++ = static_cast<char>('0' + magnitude % 10);
  return out;
}

// Most amounts are hundredths below ten thousand, or tenths or whole numbers
// below a million. When such a decimal of at most six digits reads back as
// the amount, it is the amount's six-digit rounding (six digits always
// survive the trip through a float), so the general conversion is not needed.
// The amount's digits at `Places` decimal places, when they are at most six
// and read back as the amount.
template <int Places>
bool shortDecimalDigits(float magnitude, std::uint32_t& digits) {
  constexpr float scale = Places == 2 ? 100 : Places == 1 ? 10 : 1;
  const double scaled = static_cast<double>(magnitude) * scale;  // exact
  if (scaled >= 999999.5) return false;
  digits = static_cast<std::uint32_t>(scaled + 0.5);
  return static_cast<float>(digits) / scale == magnitude;
}

}  // namespace

bool shownHundredths(float amount, std::int64_t& hundredths) {
  const float magnitude = std::fabs(amount);
  std::uint32_t digits = 0;
  if (shortDecimalDigits<2>(magnitude, digits))
    hundredths = digits;
  else if (shortDecimalDigits<1>(magnitude, digits))
    hundredths = std::int64_t{digits} * 10;
  else if (shortDecimalDigits<0>(magnitude, digits))
    hundredths = std::int64_t{digits} * 100;
  else
    return false;
  if (amount < 0) hundredths = -hundredths;
  return true;
}

namespace {

// Writes such an amount and returns the end, or returns nullptr when the
// amount is not one. Divisions by constants only, which cost a
// multiplication each.
char* writeShortDecimal(char* out, float amount) {
  std::int64_t hundredths = 0;
  if (!shownHundredths(amount, hundredths)) return nullptr;
  const auto magnitude = static_cast<std::uint32_t>(hundredths < 0 ? -hundredths : hundredths);
  const std::uint32_t whole = magnitude / 100;
  const std::uint32_t tenths = magnitude / 10 % 10;
  const std::uint32_t rest = magnitude % 10;
  if (std::signbit(amount)) *out++ = '-';
  out = std::to_chars(out, out + 6, whole).ptr;
  if (tenths == 0 && rest == 0) return out;
  *out++ = '.';
  *out++ = static_cast<char>('0' + tenths);
  if (rest != 0) *out++ = static_cast<char>('0' + rest);
  return out;
}

}  // namespace

char* writeAmountDigits(char* out, bool negative, std::string_view digits, int exponent) {
  if (digits.empty()) return writeText(out, "0");
  const char* first = digits.data();
  const char* last = first + digits.size();
  const int count = static_cast<int>(digits.size());
  if (negative) *out++ = '-';
  if (exponent < -4 || exponent >= significantDigits) {
    *out++ = *first;
    if (count > 1) {
      *out++ = '.';
      out = writeChars(out, first + 1, last);
    }
    return writeExponent(out, exponent);
  }
  if (exponent < 0) {
    *out++ = '0';
    *out++ = '.';
    out = writeZeros(out, -exponent - 1);
    return writeChars(out, first, last);
  }
  const int whole = exponent + 1;
  if (count <= whole) return writeZeros(writeChars(out, first, last), whole - count);
  out = writeChars(out, first, first + whole);
  *out++ = '.';
  return writeChars(out, first + whole, last);
}

char* writeAmount(char* out, float amount) {
  if (std::isnan(amount)) return writeText(out, nanText);
  if (std::isinf(amount)) return writeText(out, amount < 0 ? negativeInfinityText : infinityText);
  if (char* end = writeShortDecimal(out, amount)) return end;
  const DecimalDigits d = roundedDigits(amount);
  return writeAmountDigits(out, d.negative, std::string_view(d.digits, static_cast<std::size_t>(d.count)), d.exponent);
}

void appendAmount(std::string& out, float amount) {
  char text[longestAmountText];
  out.append(text, writeAmount(text, amount));
}

std::string formatAmount(float amount) {
  std::string out;
  appendAmount(out, amount);
  return out;
}

ShortAmountText keepShortAmountText(const char* text, const char* end) {
  ShortAmountText kept = 0;
  if (end - text <= 8) std::memcpy(&kept, text, 8);
  return kept;
}

char* writeShortAmountText(char* out, ShortAmountText text) {
  std::memcpy(out, &text, 8);
  return out + firstSpaceOrControl(eightBytes(out));
}
