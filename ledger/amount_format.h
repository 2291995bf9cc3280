#pragma once

#include <string>

// Writes an amount in the one notation used in every file and on screen:
// six significant digits, exact halves rounded away from zero, trailing
// zeros dropped, and exponent notation (with a three-digit exponent, as in
// 1.23457e+006 and 1e-005) only for magnitudes of a million or more after
// rounding, or below one ten-thousandth.
std::string formatAmount(float amount);

// The same, appended to a buffer, for writers of long files.
void appendAmount(std::string& out, float amount);
