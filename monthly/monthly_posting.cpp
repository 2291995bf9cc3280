#include "monthly/monthly_posting.h"

#include "files/file_replace.h"
#include "ledger/date_stamp.h"
#include "ledger/transaction_ledger.h"
#include "terminal/clear_screen.h"
#include "terminal/message.h"

RecordSource monthlyPostingSource(const Ledger& current, const MonthlyList& list, int months, const std::string& date) {
  const std::int32_t first = nextTransactionNumber(current);
  const Word<8> postingDate = *Word<8>::from(date);
  return [&list, months, first, postingDate](const std::function<void(const TransactionRecord&)>& add) {
    std::int32_t number = first;
    for (int month = 0; month < months; ++month) {
      for (const MonthlyRecord& entry : list)
        add(TransactionRecord{number++, postingDate, entry.type, *Word<4>::from(std::string_view(&entry.who, 1)),
                              entry.amount});
    }
  };
}

Ledger monthlyPostings(const Ledger& current, const MonthlyList& list, int months, const std::string& date) {
  Ledger postings;
  monthlyPostingSource(current, list, months,
                       date)([&](const TransactionRecord& record) { postings.push_back(record); });
  return postings;
}

ChangeResult postMonthlyToCurrent(Disk& disk, int months, CalendarDate date) {
  const LedgerLoad current = loadLedger(disk, currentLedgerPath);
  if (current.problem) return current.problem;
  const MonthlyListLoad monthly = loadMonthlyList(disk, monthlyListPath);
  if (monthly.problem) return monthly.problem;
  const std::string stamp = dateStampText(dateText(date));
  const PiecewiseReplacement change[] = {
      {currentLedgerPath, ledgerTextPieces(current.records, monthlyPostingSource(current.records, monthly.records,
                                                                                 months, dateText(date)))},
      {lastOpenedStampPath, wholeText(stamp)},
  };
  return replaceFilesPiecewise(disk, change, monthlyPostingChange);
}

// A posting that succeeds clears the screen three times, and a terminal sees
// all three. The first takes the month check's lines away ("It has been N
// months...", "Adding Monthly Transactions"), so the screen stays blank
// while the ledger is rewritten, which takes a moment on a long one. The
// second comes after the rewrite: a failure's reason starts there and stays
// above the menu. The third is the clear every start makes before the menu
// once the last-opened date is saved, the one storeLastOpenedDate makes when
// no month has passed; here the date is saved together with the postings,
// so the clear is made here. Nothing is written between the second and the
// third, but both stay: the screens are kept byte for byte, clears included.
void postMonthlyTransactions(Console& console, Host& host, int months, CalendarDate date) {
  clearScreen(console);
  const ChangeResult posted = postMonthlyToCurrent(host.disk, months, date);
  clearScreen(console);
  if (posted.done()) {
    clearScreen(console);
    return;
  }
  const FileProblem& problem = posted.problem();
  showMessage(
      console,
      problem.describe() +
          (problem.recorded ? ". The monthly transactions are recorded; they will be completed at the next start.\n"
                            : ". The monthly transactions were not added; they will be added at the next start.\n"));
}
