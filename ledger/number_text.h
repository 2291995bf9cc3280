#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Strict readers for numbers written by the program or typed by the user.
// Each accepts the text only when all of it is the number.

// A decimal integer in 32-bit range, with an optional sign; 08 reads as 8.
std::optional<std::int32_t> parseWholeInteger(std::string_view text);

// A finite decimal number in single-precision range, with an optional sign,
// such as 12, -45.5, .5 or 1e3. "nan", "inf", "12abc" and "1e39" are refused.
std::optional<float> parseWholeAmount(std::string_view text);
// The same for readers of long files: an optional float comes back through
// memory in two parts and is slow to read whole, so the value is stored in
// `result`. False, leaving it as it was, when the text is not a number.
bool parseWholeAmount(std::string_view text, float& result);

// Whether a text that the readers above refuse is a number all the same, one
// too large for its field: a whole number beyond 32 bits, or an amount
// beyond single precision (such as 99999999999 or 1e39), so that it is
// reported as too large rather than as no number.
bool isTooLargeWholeInteger(std::string_view text);
bool isTooLargeAmount(std::string_view text);
// Whether an amount that the readers above refuse is a number all the same,
// one too small for single precision to keep (such as 1e-50), so that it is
// reported as too small rather than as no number.
bool isTooSmallAmount(std::string_view text);
