// accounts export on any two ledgers: the input is current.txt, then a line
// "=== savings.txt", then savings.txt; without that line there is no
// savings.txt, which reads as an empty ledger. A ledger that does not read exports
// nothing; otherwise the journal is UTF-8 with no control byte, every line
// is a transaction's first line, one of its own lines or a comment, every
// transaction balances, the asset accounts hold the ledgers' exact sums of
// the transactions with a calendar date, and the CSV has a row for each.
#include <sstream>
#include <vector>

#include "export/export.h"
#include "export/household_books.h"
#include "fuzz/fuzz_checks.h"
#include "ledger/calendar_date.h"
#include "ledger/exact_decimal.h"
#include "ledger/exact_ledger.h"
#include "ledger/transaction_ledger.h"

namespace {

using fuzz::require;

constexpr std::string_view savingsMarker = "=== savings.txt\n";

bool validUtf8WithoutControls(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || (c >= 0x20 && c < 0x7f)) {
      ++i;
      continue;
    }
    const std::size_t size = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (size == 0 || c > 0xF4 || i + size > text.size()) return false;
    for (std::size_t k = 1; k < size; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += size;
  }
  return true;
}

// The exact sum of a ledger's transactions with a calendar date, and how many.
struct DatedSum {
  ExactSum sum;
  std::size_t count = 0;
};

DatedSum datedSum(std::string_view text) {
  DatedSum dated;
  TokenScanner scanner(text);
  const FileResult<> read = readExactRecords(scanner, currentLedgerPath, [&](const ExactRecord& record) {
    if (!isoDateOf(record.date)) return;
    dated.sum.add(record.amount);
    ++dated.count;
  });
  // Called for ledgers that read whole, and for the empty text of a savings
  // ledger not given, which has no closing line.
  require(read.done() || text.empty(), "a ledger that reads whole reads whole exactly");
  return dated;
}

// The amount of a posting line "    account  amount".
std::string_view postingAmount(std::string_view line) { return line.substr(line.rfind("  ") + 2); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::SplitInput input = fuzz::splitAtMarker(fuzz::asText(data, size), savingsMarker);
  const std::string_view current = input.first;
  const std::string_view savings = input.second.value_or(std::string_view());
  const bool savingsGiven = input.second.has_value();
  fuzz::writeFile(currentLedgerPath, current);
  if (savingsGiven)
    fuzz::writeFile(savingsLedgerPath, savings);
  else
    std::filesystem::remove(savingsLedgerPath);
  const bool whole = !parseLedger(current, currentLedgerPath).problem &&
                     (!savingsGiven || !parseLedger(savings, savingsLedgerPath).problem);

  std::ostringstream journal, csv, notes;
  Disk disk = accountsDisk();
  const int status = runExport(disk, {}, journal, notes);
  const std::vector<std::string_view> csvArguments = {"--csv"};
  require(runExport(disk, csvArguments, csv, notes) == status, "the journal and the CSV are made of the same books");
  std::ostringstream beancount;
  const std::vector<std::string_view> beancountArguments = {"--beancount"};
  std::ostringstream beancountNotes;
  const int beancountStatus = runExport(disk, beancountArguments, beancount, beancountNotes);
  require(beancountStatus == status, "the journal and Beancount's are the same books");
  require(validUtf8WithoutControls(beancount.str()), "Beancount's file is UTF-8 without control bytes");
  if (!whole) {
    require(status == 1 && journal.str().empty() && csv.str().empty() && beancount.str().empty(),
            "a ledger that does not read exports nothing");
    return 0;
  }
  require(status == 0, "ledgers that read are exported");
  const std::string text = journal.str();
  require(validUtf8WithoutControls(text), "the journal is UTF-8 without control bytes");

  const DatedSum currentDated = datedSum(current);
  const DatedSum savingsDated = datedSum(savings);
  ExactSum currentFound, savingsFound;
  std::vector<std::string_view> postings;
  std::istringstream lines(text);
  std::vector<std::string> kept;
  for (std::string line; std::getline(lines, line);) kept.push_back(line);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const std::string_view line = kept[i];
    if (line.empty() || line.starts_with("; ") || line.starts_with("    ; ")) continue;
    if (line.starts_with("    ")) {
      require(line.find("  ", 4) != std::string_view::npos, "a posting has its amount after two spaces");
      const std::string_view account = line.substr(4, line.find("  ", 4) - 4);
      require(account.find(' ') == std::string_view::npos || account == openingAccount || account == unpairedAccount,
              "an account name holds no space");
      if (account == "assets:current") currentFound.add(postingAmount(line));
      if (account == "assets:savings") savingsFound.add(postingAmount(line));
      postings.push_back(line);
      continue;
    }
    require(line.size() > 12, "a transaction's first line holds its date and number");
    const std::string fileDate = kept[i].substr(5, 2) + '/' + kept[i].substr(8, 2) + '/' + kept[i].substr(2, 2);
    require(isoDateOf(fileDate) == kept[i].substr(0, 10) && line.substr(10, 2) == " (",
            "a transaction starts with its date and number");
    require(i + 4 < kept.size() && kept[i + 1].starts_with("    ; type: ") && kept[i + 2].starts_with("    ; who: "),
            "a transaction carries its type and who-code");
  }
  require(postings.size() % 2 == 0, "every transaction has two postings");
  for (std::size_t i = 0; i < postings.size(); i += 2)
    require(oppositeAmount(postingAmount(postings[i])) == postingAmount(postings[i + 1]), "every transaction balances");
  require(currentFound.value() == currentDated.sum.value(), "assets:current holds current.txt's exact sum");
  require(savingsFound.value() == savingsDated.sum.value(), "assets:savings holds savings.txt's exact sum");
  const std::string rows = csv.str();
  require(static_cast<std::size_t>(std::count(rows.begin(), rows.end(), '\n')) ==
              1 + currentDated.count + savingsDated.count,
          "the CSV has a row for each transaction with a calendar date");
  return 0;
}
