#include "ledger/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "ledger/amount_text.h"

namespace {

// from_chars takes no leading plus sign, while a stream does; drop one that
// stands before a digit or a decimal point.
std::string_view withoutPlusSign(std::string_view text) {
  if (text.size() >= 2 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

// Plain decimals such as 12, -45.5 or 1234.57, as the program writes amounts,
// are read without the general conversion, to the same nearest float.
bool plainDecimal(std::string_view text, float& result) {
  const char* const end = text.data() + text.size();
  const PlainDecimal plain = readPlainDecimal(text.data(), end, PlainDecimal::mostExactDigits);
  return plain.end == end && plain.count > 0 && plain.nearestFloat(result);
}

}  // namespace

std::optional<std::int32_t> parseWholeInteger(std::string_view text) {
  // Up to nine plain digits always fit, and are read directly.
  if (!text.empty() && text.size() <= 9) {
    std::int32_t value = 0;
    std::size_t i = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
    if (i == text.size()) return value;
  }
  text = withoutPlusSign(text);
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

bool parseWholeAmount(std::string_view text, float& result) {
  text = withoutPlusSign(text);
  if (plainDecimal(text, result)) return true;
  float value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value)) return false;
  result = value;
  return true;
}

std::optional<float> parseWholeAmount(std::string_view text) {
  float value = 0;
  if (!parseWholeAmount(text, value)) return std::nullopt;
  return value;
}

bool isTooLargeWholeInteger(std::string_view text) {
  text = withoutPlusSign(text);
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  if (text.empty()) return false;
  for (const char c : text)
    if (!isDigit(c)) return false;
  return !parseWholeInteger(text).has_value();
}

// How a text reads in double precision: a number beyond single precision
// still reads, and one beyond double precision too is told by its exponent.
enum class DoubleReading { notANumber, tooLarge, tooSmall, inRange };

DoubleReading readInDouble(std::string_view text) {
  text = withoutPlusSign(text);
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ptr != end || text.empty()) return DoubleReading::notANumber;
  if (ec == std::errc()) {
    if (!std::isfinite(value)) return DoubleReading::notANumber;
    if (std::fabs(value) > std::numeric_limits<float>::max()) return DoubleReading::tooLarge;
    // Below the smallest normal float only what single precision rounds to
    // nothing is refused, and that is too small to keep.
    if (value != 0 && std::fabs(value) < std::numeric_limits<float>::min()) return DoubleReading::tooSmall;
    return DoubleReading::inRange;
  }
  if (ec != std::errc::result_out_of_range) return DoubleReading::notANumber;
  const std::size_t exponent = text.find_first_of("eE");
  if (exponent == std::string_view::npos) {
    // Hundreds of digits without an exponent: beyond double precision too,
    // large when a digit before the point is not 0, else small.
    const std::string_view whole = text.substr(0, text.find('.'));
    return whole.find_first_of("123456789") == std::string_view::npos ? DoubleReading::tooSmall
                                                                      : DoubleReading::tooLarge;
  }
  if (exponent + 1 >= text.size()) return DoubleReading::notANumber;
  return text[exponent + 1] == '-' ? DoubleReading::tooSmall : DoubleReading::tooLarge;
}

bool isTooLargeAmount(std::string_view text) { return readInDouble(text) == DoubleReading::tooLarge; }

bool isTooSmallAmount(std::string_view text) {
  return readInDouble(text) == DoubleReading::tooSmall && !parseWholeAmount(text).has_value();
}
