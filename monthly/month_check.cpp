#include "monthly/month_check.h"

#include "ledger/two_digit_year.h"
#include "monthly/monthly_posting.h"
#include "terminal/clear_screen.h"
#include "terminal/message.h"
#include "terminal/pause.h"

namespace {

int monthIndex(CalendarDate date) { return date.year * 12 + date.month; }

// The last-opened stamp, if there is one that a start could have written: a
// year beyond 99, made by hand, would hold every posting back for
// centuries, so it counts as no stamp, like an empty file or junk.
DateStampRead readLastOpened(Disk& disk) {
  constexpr int largestStampedYear = lastTwoDigitYear - firstTwoDigitYear;
  DateStampRead read = readDateStamp(disk, lastOpenedStampPath);
  if (read.stamp && read.stamp->year > largestStampedYear) read.stamp.reset();
  return read;
}

// Shown when datestor.txt could not be read. It is left as it is, so the
// next start that can read it counts the months that have passed.
std::string unreadStampNotice(const FileProblem& problem) {
  return problem.describe() +
         ".\nThe date of the last start could not be read, so no monthly transactions were posted.\n";
}

// Shown in place of the month count when today.txt is a link that leads
// nowhere: the household's files may be in a folder that is not there now,
// so nothing is posted and the date of the last start is kept.
std::string linkNowhereNotice(const FileProblem& problem) {
  return problem.describe() + ".\nNo monthly transactions were posted, and the date of the last start is kept.\n";
}

// Shown above the menu at every start whose date is before the last start's,
// or beyond what a stamp's two-digit year holds: nothing is posted and the
// stamp stays until the clock reaches it.
std::string laterStampNotice(const DateStamp& stamp, CalendarDate date) {
  return "The last start, " + dateText(stampedDate(stamp)) + ", is later than today, " + dateText(date) +
         ": check the computer's clock; if it is right, mend " + lastOpenedStampPath + " (see the README).\n";
}

// Shown once, above the menu, when datestor.txt held no stamp to count from:
// today's stamp then takes its place, as at the first start.
std::string noStampNotice() {
  return lastOpenedStampPath + " held no date of a last start, so no monthly transactions were posted.\n";
}

}  // namespace

CalendarDate stampedDate(const DateStamp& stamp) { return CalendarDate{fullYear(stamp.year), stamp.month, stamp.day}; }

int monthsBetween(const DateStamp& lastOpened, CalendarDate today) {
  const int months = monthIndex(today) - monthIndex(stampedDate(lastOpened));
  return months < 0 ? 0 : months;
}

bool canStampLastOpened(const std::optional<DateStamp>& lastOpened, CalendarDate today) {
  if (!hasTwoDigitYear(today.year)) return false;
  return !lastOpened || today >= stampedDate(*lastOpened);
}

void runMonthCheck(Console& console, Host& host) {
  const CalendarDate date = host.today();
  // today.txt only carries the date to whoever reads it; the count uses the
  // date itself, so a today.txt that cannot be written changes nothing,
  // unless it is a link that leads nowhere.
  const ChangeResult todayStamped = writeDateStamp(host.disk, todayStampPath, date);
  console.out << '\n';
  if (todayStamped.failed() && todayStamped.problem().leadsNowhere && todayStamped.problem().path == todayStampPath) {
    showMessage(console, linkNowhereNotice(todayStamped.problem()));
    timedPause(console, Pause::month);
    return;
  }
  const DateStampRead lastOpened = readLastOpened(host.disk);
  if (lastOpened.problem) {
    // In place of the month count, and left above the menu.
    showMessage(console, unreadStampNotice(*lastOpened.problem));
    timedPause(console, Pause::month);
    return;
  }
  // Without a last-opened stamp, as at the first start, no month has passed.
  // Months are posted only together with the stamp that records them.
  const std::optional<DateStamp>& stamp = lastOpened.stamp;
  const int months = stamp && canStampLastOpened(stamp, date) ? monthsBetween(*stamp, date) : 0;
  console.out << "It has been " << months << " months before you last opened this application.\n";
  timedPause(console, Pause::month);
  if (months <= 0) {
    storeLastOpenedDate(console, host, stamp, date);
    if (!stamp && !lastOpened.missing) showMessage(console, noStampNotice());
    if (stamp && !canStampLastOpened(stamp, date)) showMessage(console, laterStampNotice(*stamp, date));
    return;
  }
  console.out << "Adding Monthly Transactions \n";
  timedPause(console, Pause::month);
  postMonthlyTransactions(console, host, months, date);
}

void checkMonthsSinceLastOpen(Console& console, Host& host, std::string_view notice) {
  runMonthCheck(console, host);
  showMessage(console, notice);
}

void storeLastOpenedDate(Console& console, Host& host, const std::optional<DateStamp>& lastOpened, CalendarDate date) {
  const ChangeResult stamped =
      canStampLastOpened(lastOpened, date) ? writeDateStamp(host.disk, lastOpenedStampPath, date) : ChangeResult();
  clearScreen(console);
  if (stamped.failed()) showMessage(console, stamped.problem().describe() + ".\n");
}
