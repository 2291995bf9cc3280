#pragma once

// Whether a byte is one of the ASCII digits 0 to 9, whatever the locale.
inline bool isDigit(char c) { return static_cast<unsigned>(c - '0') < 10; }
