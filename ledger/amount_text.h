#pragma once

#include <cstdint>

#include "ledger/digits.h"

// The plain decimal at the start of an amount's text: an optional minus
// sign, digits, and an optional point with more digits, as in -45.5, 12 or
// 5. or .5. What follows it (an exponent, a separator) is the caller's.
struct PlainDecimal {
  bool negative = false;
  std::uint64_t digits = 0;  // the digits as one whole number, exact while count <= mostExactDigits
  int count = 0;             // the digits on both sides of the point
  int places = 0;            // the digits after the point
  const char* end = nullptr;

  static constexpr int mostExactDigits = 19;

  // Whether the value is digits / 10^places with a whole number below 2^24
  // and at most ten places: then it is a division of two exact floats,
  // which gives the nearest float to the decimal, as the general conversion
  // does. `value` is set only then.
  bool nearestFloat(float& value) const {
    static constexpr float powersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    constexpr std::uint64_t exactFloatLimit = std::uint64_t{1} << 24;
    if (count > mostExactDigits || digits >= exactFloatLimit || places > 10) return false;
    const float magnitude = static_cast<float>(digits) / powersOfTen[places];
    value = negative ? -magnitude : magnitude;
    return true;
  }
};

// For a reader that knows there is room enough after the text: no end to
// look for, and no comparison with one for each character.
struct NoEnd {};
inline bool operator!=(const char*, NoEnd) { return true; }

// Reads the plain decimal from `p` on, never at or beyond `end`, and stops
// after the first digit beyond `mostDigits`, so that a caller that takes at
// most that many sees `count` above it and refuses the text.
template <typename End>
PlainDecimal readPlainDecimal(const char* p, End end, int mostDigits) {
  PlainDecimal read;
  read.negative = p != end && *p == '-';
  p += read.negative ? 1 : 0;
  for (; p != end && isDigit(*p) && read.count <= mostDigits; ++p, ++read.count)
    read.digits = read.digits * 10 + static_cast<std::uint64_t>(*p - '0');
  if (p != end && *p == '.') {
    for (++p; p != end && isDigit(*p) && read.count <= mostDigits; ++p, ++read.count, ++read.places)
      read.digits = read.digits * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  read.end = p;
  return read;
}
