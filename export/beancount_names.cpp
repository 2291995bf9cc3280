/*
 * Fits ledger words and currency codes to Beancount's rules: beancountName builds parts of account
 * names, beancountCurrency tests a code, and the string functions double the backslashes that
 * appendJournalWord writes.
 */
#include "export/beancount_names.h"

#include "export/account_names.h"
#include "ledger/digits.h"

namespace {

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool isLetterOrDigit(char c) { return isDigit(c) || isCapital(c) || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string beancountName(std::string_view type) {
  constexpr char hexDigits[] = "0123456789ABCDEF";
  std::string name;
  for (const char c : type) {
    if (isLetterOrDigit(c)) {
      name += c;
    } else {
      // Unsigned, since a byte above 127 could be negative as a char and index outside hexDigits.
      const auto byte = static_cast<unsigned char>(c);
      name += '-';
      name += hexDigits[byte >> 4];
      name += hexDigits[byte & 0xF];
    }
  }
  // A type's own leading X also gets the extra one, so food (Xfood) and Xfood (XXfood) stay apart;
  // an empty type becomes X.
  const bool startsWell = !name.empty() && (isDigit(name[0]) || (isCapital(name[0]) && name[0] != 'X'));
  return startsWell ? name : 'X' + name;
}

bool beancountCurrency(std::string_view code) {
  constexpr std::size_t shortest = 2;
  constexpr std::size_t longest = 24;
  if (code.size() < shortest || code.size() > longest || !isCapital(code.front())) return false;
  if (!isCapital(code.back()) && !isDigit(code.back())) return false;
  for (const char c : code)
    if (!isCapital(c) && !isDigit(c) && std::string_view("'._-").find(c) == std::string_view::npos) return false;
  return true;
}

std::string beancountString(std::string_view word) {
  std::string text;
  appendBeancountString(text, word);
  return text;
}

void appendBeancountString(std::string& out, std::string_view word) {
  const std::size_t start = out.size();
  appendJournalWord(out, word);
  // Each step passes two characters, the inserted backslash and the old one; otherwise it would
  // find the old one again without end.
  for (std::size_t i = out.find('\\', start); i != std::string::npos; i = out.find('\\', i + 2)) out.insert(i, 1, '\\');
}
