// The monthly list reader on any text. What it accepts is written back and
// read again unchanged after one rewrite; what it calls damaged, no screen
// rewrites, and the report names a line of the text.
#include "console/add_monthly_transaction.h"
#include "fuzz/fuzz_checks.h"
#include "ledger/ledger_paths.h"
#include "ledger/monthly_list.h"
#include "monthly/monthly_posting.h"

namespace {

using fuzz::require;

const std::string soundCurrent = "1 01/15/07 Pay t 2500\n0 00/00/00 none n 0  \n";

void requireRoundTrip(const MonthlyList& read) {
  const MonthlyRecord added{static_cast<std::int32_t>(read.size()) + 1, *Word<9>::from("STO"), 'A', -5};
  const std::string first = monthlyListText(read, added);
  const MonthlyListLoad again = parseMonthlyList(first, monthlyListPath);
  require(!again.problem, "a rewritten list reads without damage");
  require(again.records.size() == read.size() + 1 && again.records.back() == added,
          "a rewrite keeps every entry and adds the new one last");
  for (std::size_t i = 0; i < read.size(); ++i) {
    const MonthlyRecord& before = read[i];
    const MonthlyRecord& after = again.records[i];
    require(after.number == before.number && after.type == before.type && after.who == before.who,
            "a rewrite keeps number, type and who-code");
    require(fuzz::closeAfterRounding(before.amount, after.amount),
            "a rewrite rounds an amount to six significant digits only");
  }
  const MonthlyList kept(again.records.begin(), again.records.end() - 1);
  require(monthlyListText(kept, added) == first, "a second rewrite changes nothing");
}

// Adding and posting refuse a damaged list and change no file.
void requireCallersRefuse(std::string_view damaged) {
  const std::string text(damaged);
  fuzz::writeFile(monthlyListPath, text);
  fuzz::writeFile(currentLedgerPath, soundCurrent);
  fuzz::runScreen(addMonthlyTransaction, "-5\n");
  require(fuzz::readFile(monthlyListPath) == text, "adding leaves a damaged list alone");
  Disk disk = accountsDisk();
  require(postMonthlyToCurrent(disk, 1, CalendarDate{2007, 3, 5}).failed(), "posting refuses a damaged list");
  require(fuzz::readFile(currentLedgerPath) == soundCurrent, "posting from a damaged list changes no ledger");
  require(!std::filesystem::exists(monthlyListPath + ".new") && !std::filesystem::exists(currentLedgerPath + ".new"),
          "no temporary file is left");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);
  fuzz::requireSoundRecordFile(text, monthlyListPath, parseMonthlyList, requireRoundTrip, requireCallersRefuse);
  return 0;
}
