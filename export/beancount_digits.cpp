/*
 * Looks for the first amount with too many digits for Beancount, in the current ledger before the
 * savings ledger, and words the refusal. The search uses the books in memory; only after a hit is
 * the file read again, to turn the entry's index into a line.
 */
#include "export/beancount_digits.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "files/file_read.h"
#include "files/shown_text.h"
#include "ledger/record_fields.h"
#include "ledger/token_scanner.h"

namespace {

constexpr std::size_t fieldsPerRecord = 5;

// The line a ledger's record starts on, counted as the readers count lines;
// 0 when the file can no longer be read.
int lineOfRecord(Disk& disk, const std::string& path, std::size_t index) {
  const FileText file = readFileText(disk, path);
  if (file.problem || file.missing) return 0;
  TokenScanner scanner(file.text);
  // The index counts records of five tokens, so the entries must be in the file's order: for index
  // 2, ten tokens are passed and the eleventh gives the line.
  for (std::size_t skipped = 0; skipped < index * fieldsPerRecord; ++skipped)
    if (!scanner.next()) return 0;
  const auto first = scanner.next();
  return first ? first->line : 0;
}

std::optional<std::size_t> firstBeyond(const HouseholdBooks& books, const std::vector<BookEntry>& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    // A plain amount that short cannot hold more digits, so most are passed at a glance.
    if (entries[i].amountSize > beancountDigits && significantDigits(books.amountOf(entries[i])) > beancountDigits)
      return i;
  return std::nullopt;
}

}  // namespace

int significantDigits(std::string_view plainAmount) {
  // Zeros before the first and after the last nonzero digit do not count, those between do: 10.50
  // is measured from 1 to 5 and has 3. An amount of zeros has 0.
  const std::size_t first = plainAmount.find_first_of("123456789");
  if (first == std::string_view::npos) return 0;
  const std::size_t last = plainAmount.find_last_of("123456789");
  int digits = 0;
  for (std::size_t i = first; i <= last; ++i) digits += plainAmount[i] != '.';
  return digits;
}

std::optional<std::string> amountBeyondBeancount(Disk& disk, const HouseholdBooks& books,
                                                 const std::string& currentPath, const std::string& savingsPath) {
  for (const auto& [path, entries] :
       {std::pair{&currentPath, &books.current}, std::pair{&savingsPath, &books.savings}}) {
    const std::optional<std::size_t> beyond = firstBeyond(books, *entries);
    if (!beyond) continue;
    const std::string_view amount = books.amountOf((*entries)[*beyond]);
    // A line of 0 means the record could not be found again; the message then leaves out the line,
    // but the amount is still refused.
    const int line = lineOfRecord(disk, *path, *beyond);
    const std::string where = line > 0 ? " at line " + std::to_string(line) : std::string();
    return "the amount " + quotedWord(amount) + where + " of " + shownText(*path) + " has " +
           std::to_string(significantDigits(amount)) + " significant digits, more than the " +
           std::to_string(beancountDigits) + " that Beancount keeps exactly";
  }
  return std::nullopt;
}
