/*
 * Turns one amount field of a statement into an exact decimal by peeling its text from the outside
 * in. A view of the text is narrowed in place: spaces first, then sign, currency and parentheses,
 * each helper dropping what it recognises and the spaces next to it. What is left must be digits
 * and marks alone, which are rewritten with a point as decimal mark before the decimal is built.
 * The negative is kept apart as a flag and applied last.
 */
#include "import/statement_amounts.h"

#include <array>

namespace {

// The currency signs an amount may carry, in UTF-8.
constexpr std::array<std::string_view, 9> currencySigns = {"$",
                                                           "\xE2\x82\xAC",
                                                           "\xC2\xA3",
                                                           "\xC2\xA5",
                                                           "\xE2\x82\xB9",
                                                           "\xE2\x82\xBD",
                                                           "\xE2\x82\xA9",
                                                           "\xE2\x82\xBA",
                                                           "\xE2\x82\xB4"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Takes a currency sign or a three-letter code from the text's start (or
// its end), with the spaces beside it; whether there was one.
bool takeCurrency(std::string_view& text, bool atEnd) {
  for (const std::string_view sign : currencySigns) {
    if (!atEnd && text.starts_with(sign)) {
      text.remove_prefix(sign.size());
      text = withoutSpacesAround(text);
      return true;
    }
    if (atEnd && text.ends_with(sign)) {
      text.remove_suffix(sign.size());
      text = withoutSpacesAround(text);
      return true;
    }
  }
  // A failed attempt leaves the text as it was, so the caller can try the other end next.
  if (text.size() < 3) return false;
  const std::string_view code = atEnd ? text.substr(text.size() - 3) : text.substr(0, 3);
  for (const char c : code)
    if (!isLetter(c)) return false;
  // A code stands apart from the letters beside it: "EURO" is no code.
  const std::size_t beside = atEnd ? text.size() - 4 : 3;
  // The size test comes first because with exactly three characters at the end, `beside` has
  // wrapped round and must not be used as an index.
  if (text.size() > 3 && isLetter(text[beside])) return false;
  if (atEnd)
    text.remove_suffix(3);
  else
    text.remove_prefix(3);
  text = withoutSpacesAround(text);
  return true;
}

// Whether the sign leads the text (taking it), and which.
bool takeSign(std::string_view& text, bool& negative) {
  // Without a sign, `negative` keeps its earlier value.
  if (text.empty() || (text.front() != '-' && text.front() != '+')) return false;
  negative = text.front() == '-';
  text.remove_prefix(1);
  text = withoutSpacesAround(text);
  return true;
}

// The plain decimal of the digits: 1.665,70 with the mark ',' is 1665.70.
// Groups of thousands are three digits each after the first of one to three.
std::optional<std::string> plainDigits(std::string_view text, char decimalMark) {
  const char separator = decimalMark == ',' ? '.' : ',';
  const std::size_t mark = text.find(decimalMark);
  const std::string_view whole = text.substr(0, mark);
  std::string plain;
  std::size_t group = 0;
  bool grouped = false;
  for (const char c : whole) {
    if (c == separator) {
      // Checks the group just closed: 1.665 passes with a first group of one, while 1665.700 fails
      // with four digits before the separator.
      if (group == 0 || group > 3 || (grouped && group != 3)) return std::nullopt;
      grouped = true;
      group = 0;
      continue;
    }
    if (!isDigit(c)) return std::nullopt;
    plain += c;
    ++group;
  }
  // The last group has no separator after it, so it is checked here: 1.66 is refused under the
  // mark ',', and so is ,50 with no whole digits.
  if (group == 0 || (grouped && group != 3)) return std::nullopt;
  if (mark == std::string_view::npos) return plain;
  // A second decimal mark or a separator after the first mark lands in the fraction and fails its
  // digit test.
  const std::string_view fraction = text.substr(mark + 1);
  if (fraction.empty()) return std::nullopt;
  for (const char c : fraction)
    if (!isDigit(c)) return std::nullopt;
  return plain + "." + std::string(fraction);
}

}  // namespace

Result<std::string, ExactDecimal> statementAmount(std::string_view text, char decimalMark) {
  const auto refusal = [decimalMark] {
    return "no amount with " + std::string(1, decimalMark) + " as its decimal mark";
  };
  text = withoutSpacesAround(text);
  bool negative = false;
  bool signed_ = takeSign(text, negative);
  bool currency = takeCurrency(text, false);
  // Second chance for a sign behind the currency, as in $-5.
  if (!signed_) signed_ = takeSign(text, negative);
  if (!currency) currency = takeCurrency(text, true);
  if (text.size() > 2 && text.front() == '(' && text.back() == ')') {
    // A sign outside parentheses is refused; one inside is left for plainDigits to refuse.
    if (signed_) return refusal();
    text = text.substr(1, text.size() - 2);
    text = withoutSpacesAround(text);
    negative = true;
    // Reads (EUR 12.50), but only when no currency stood outside.
    if (!currency && !takeCurrency(text, false)) takeCurrency(text, true);
  }
  const auto plain = plainDigits(text, decimalMark);
  if (!plain) return refusal();
  const ExactDecimal value = ExactDecimal::fromText(*plain);
  return negative ? -value : value;
}

std::string_view withoutSpacesAround(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string withoutFullStop(std::string reason) {
  // Removes one stop at most.
  if (reason.ends_with('.')) reason.pop_back();
  return reason;
}
