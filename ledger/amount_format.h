#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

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
