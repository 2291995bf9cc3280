#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Writes an amount in the one notation used in every file and on screen:
// six significant digits, exact halves rounded away from zero, trailing
// zeros dropped, and exponent notation (with a three-digit exponent, as in
// 1.23457e+006 and 1e-005) only for magnitudes of a million or more after
// rounding, or below one ten-thousandth.
std::string formatAmount(float amount);

// The same, appended to a buffer, for writers of long files.
void appendAmount(std::string& out, float amount);

// A record's number, appended as the files write it: plain decimal digits.
inline void appendInteger(std::string& out, std::int32_t value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// The longest text: a sign, six digits, a point and a five-character
// exponent, as in -1.23457e+038.
inline constexpr std::size_t longestAmountText = 13;

// The same, written into a buffer with room for longestAmountText
// characters; returns the end of the text.
char* writeAmount(char* out, float amount);

// The value of the amount's text as writeAmount writes it, in whole
// hundredths, when that text is a plain decimal of at most two places, as
// most amounts are (-45.5, 1234.56, 123457); false for any other. For exact
// sums of what the rows show, without reading their texts back.
bool shownHundredths(float amount, std::int64_t& hundredths);

// The notation of writeAmount for a value already rounded: its sign, its
// significant digits (one to six, the first not 0, none at the end; none at
// all for zero, written 0) and the power of ten of its first digit.
char* writeAmountDigits(char* out, bool negative, std::string_view digits, int exponent);

// An amount's text of at most eight characters, as writeAmount writes it,
// kept in eight bytes with spaces after it; 0 for a longer text. For writing
// the same amounts twice, as a view's rows and then the rewrite of its
// transfer, with one formatting.
using ShortAmountText = std::uint64_t;
// The short text of an amount just written from `text` to `end`, with
// spaces after it up to eight characters; 0 when it is longer.
ShortAmountText keepShortAmountText(const char* text, const char* end);
// Writes the text, and the spaces after it up to eight characters in all, at
// `out`; returns the end of the text.
char* writeShortAmountText(char* out, ShortAmountText text);
