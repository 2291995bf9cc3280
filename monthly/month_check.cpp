#include "monthly/month_check.h"

#include "console/clear_screen.h"
#include "console/console_helpers.h"
#include "console/program.h"
#include "ledger/today.h"
#include "monthly/monthly_posting.h"

namespace {

int monthIndex(const DateStamp& stamp) { return (2000 + stamp.year) * 12 + stamp.month; }

DateStamp stampOf(CalendarDate date) { return DateStamp{date.month, date.day, date.year % 100}; }

void pause(Console& console) { timedPause(console, 51, 0, 1999999, false); }

}  // namespace

int monthsBetween(const DateStamp& lastOpened, const DateStamp& today) {
  const int months = monthIndex(today) - monthIndex(lastOpened);
  return months < 0 ? 0 : months;
}

void checkMonthsSinceLastOpen(Console& console) {
  // today.txt only carries the date from writer to reader; if it cannot be
  // written, today's date is still known.
  writeDateStamp(todayStampPath);
  const DateStamp now = readDateStamp(todayStampPath).value_or(stampOf(today()));
  console.out << '\n';
  // Without a readable last-opened stamp, as at the first start, no month has passed.
  const DateStamp lastOpened = readDateStamp(lastOpenedStampPath).value_or(now);
  const int months = monthsBetween(lastOpened, now);
  console.out << "It has been " << months << " months before you last opened this application.\n";
  pause(console);
  if (months <= 0) storeLastOpenedDate(console);
  console.out << "Adding Monthly Transactions \n";
  pause(console);
  postMonthlyTransactions(console, months);
}

void storeLastOpenedDate(Console& console) {
  const auto problem = writeDateStamp(lastOpenedStampPath);
  clearScreen(console);
  if (problem) console.out << problem->describe() << ".\n";
  runMainMenu(console);
}
