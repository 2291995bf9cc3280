#pragma once

// The files write a year as two digits, YY for 20YY: the dates, the stamps
// and the years a start can stamp all go by this one rule.
inline constexpr int firstTwoDigitYear = 2000;
inline constexpr int lastTwoDigitYear = 2099;

// The full year of two written digits, 0 to 99.
constexpr int fullYear(int twoDigits) { return firstTwoDigitYear + twoDigits; }

// Whether a full year can be written as two digits.
constexpr bool hasTwoDigitYear(int year) { return year >= firstTwoDigitYear && year <= lastTwoDigitYear; }
