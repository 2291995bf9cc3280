#include "ledger/amount_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace {

constexpr int significantDigits = 6;

// The value as sign, significant digits without trailing zeros, and the
// decimal exponent of the first digit.
struct DecimalDigits {
  bool negative = false;
  char digits[significantDigits + 1] = {};
  int count = 0;
  int exponent = 0;
};

// Takes "d.ddde+XX" as written by to_chars in scientific notation.
DecimalDigits fromScientific(std::string_view text) {
  DecimalDigits result;
  if (!text.empty() && text.front() == '-') {
    result.negative = true;
    text.remove_prefix(1);
  }
  const std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.' && result.count < significantDigits) result.digits[result.count++] = text[i];
  }
  while (result.count > 1 && result.digits[result.count - 1] == '0') --result.count;
  std::string_view exponent = text.substr(e + 1);
  if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), result.exponent);
  return result;
}

// 2 * magnitude * 10^scale, when that is a whole number small enough to
// matter; magnitude = mantissa * 2^(twoPower - 1).
std::optional<std::uint64_t> twiceScaled(std::uint64_t mantissa, int twoPower, int scale) {
  constexpr std::uint64_t powersOfTen[] = {1, 10, 100, 1000, 10000, 100000,
                                           1000000, 10000000, 100000000, 1000000000};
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
  // Fast path: when the shortest text that reads back as this float has at
  // most six digits, it is also the six-digit rounding of the exact value.
  // Not for subnormal floats: their steps are too coarse, so the shortest
  // text (1e-45) can be far from the exact value (1.4013e-45).
  auto shortest = std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(shortest.ptr - buffer));
  const std::size_t e = text.find('e');
  std::size_t mantissaDigits = 0;
  for (std::size_t i = 0; i < e; ++i) mantissaDigits += (text[i] >= '0' && text[i] <= '9') ? 1 : 0;
  const bool subnormal = amount != 0 && std::fabs(amount) < std::numeric_limits<float>::min();
  if (mantissaDigits <= significantDigits && !subnormal) return fromScientific(text);

  double exact = amount;
  if (isSixDigitTie(std::fabs(amount))) {
    exact = std::nextafter(exact, exact < 0 ? -std::numeric_limits<double>::infinity()
                                            : std::numeric_limits<double>::infinity());
  }
  auto rounded = std::to_chars(buffer, buffer + sizeof buffer, exact, std::chars_format::scientific,
                               significantDigits - 1);
  return fromScientific(std::string_view(buffer, static_cast<std::size_t>(rounded.ptr - buffer)));
}

void appendExponent(std::string& out, int exponent) {
  out += 'e';
  out += exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  out += static_cast<char>('0' + magnitude / 100);
  out += static_cast<char>('0' + magnitude / 10 % 10);
  out += static_cast<char>('0' + magnitude % 10);
}

}  // namespace

void appendAmount(std::string& out, float amount) {
  if (std::isnan(amount)) {
    out += "nan";
    return;
  }
  if (std::isinf(amount)) {
    out += amount < 0 ? "-inf" : "inf";
    return;
  }
  const DecimalDigits d = roundedDigits(amount);
  if (d.negative) out += '-';
  const std::string_view digits(d.digits, static_cast<std::size_t>(d.count));
  if (d.exponent < -4 || d.exponent >= significantDigits) {
    out += digits.front();
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    appendExponent(out, d.exponent);
  } else if (d.exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out += digits;
  } else {
    const auto whole = static_cast<std::size_t>(d.exponent + 1);
    if (digits.size() <= whole) {
      out += digits;
      out.append(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole);
      out += '.';
      out += digits.substr(whole);
    }
  }
}

std::string formatAmount(float amount) {
  std::string out;
  appendAmount(out, amount);
  return out;
}
