#include "ledger/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// from_chars takes no leading plus sign, while a stream does; drop one that
// stands before a digit or a decimal point.
std::string_view withoutPlusSign(std::string_view text) {
  if (text.size() >= 2 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

}  // namespace

std::optional<std::int32_t> parseWholeInteger(std::string_view text) {
  text = withoutPlusSign(text);
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::optional<float> parseWholeAmount(std::string_view text) {
  text = withoutPlusSign(text);
  float value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value)) return std::nullopt;
  return value;
}
