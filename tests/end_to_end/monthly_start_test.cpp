/*
 * Checks what the program does at start: it counts the calendar months since the stamp in
 * datestor.txt, posts the standing orders of monthtrans.txt to current.txt once for each of them,
 * and stamps today. Tests write a stamp some months back, start the program and leave at once
 * through selection 7, then compare screen, ledger and stamps. The stamp carries state from one
 * start to the next, so it decides whether a later start posts again. Expected dates are worked
 * out from today's date, so the tests hold in whichever month they run.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/date_stamps.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"

namespace {

// The end marker is left off so that a test can put posted lines between these records and the
// marker.
const std::string kThreeTransactions =
    "1 01/15/07 Trans A -300\n"
    "2 02/01/07 food t -45.5\n"
    "3 02/03/07 pay w 2500\n";
const std::string kTwoStandingOrders = "1 STO A -450\n2 STO A -35.5\n" + screens::emptyMonthlyList;
const std::string kProgramFiles = "accounts.lock\ncurrent.txt\ndatestor.txt\nmonthtrans.txt\nsavings.txt\ntoday.txt\n";

// The lines the two standing orders add for the given months, numbered on
// from the three transactions and dated today.
std::string postedLines(int months) {
  // The whole list is posted month by month: for two months the lines are 4 (-450), 5 (-35.5), 6
  // (-450) and 7 (-35.5). They bear today's date, not that of the month they stand for.
  std::string lines;
  int number = 4;
  for (int month = 0; month < months; ++month) {
    lines += std::to_string(number++) + " " + screens::todayText() + " STO A -450\n";
    lines += std::to_string(number++) + " " + screens::todayText() + " STO A -35.5\n";
  }
  return lines;
}

// Months from the most recent past occurrence of the given month to today's
// month: 1 to 12.
int monthsSinceLast(int month) { return (stamps::currentMonth() - month + 11) % 12 + 1; }

// Three transactions, an empty savings account and two standing orders.
void writeHousehold(const TempFolder& folder) {
  folder.write("current.txt", kThreeTransactions + screens::emptyLedger);
  folder.write("savings.txt", screens::emptyLedger);
  folder.write("monthtrans.txt", kTwoStandingOrders);
}

// Leaves datestor.txt out on purpose: as written here the folder is that of a first start, and a
// test that needs an earlier start writes its own stamp.
class MonthlyStart : public ::testing::Test {
 protected:
  void SetUp() override { writeHousehold(folder); }

  // Starts the program and leaves it at once through selection 7.
  ProgramRun startAndEnd() { return runProgram(folder.path(), "7\n"); }

  TempFolder folder;
};

struct StartCase {
  const char* name;
  std::string lastOpened;
  // Serves both as the count the start screen must show and as the number of times the two orders
  // must be posted.
  int months;
  bool stampKept = false;   // a stamp after today is never moved back
};

TEST_F(MonthlyStart, PostsTheStandingOrdersOncePerCalendarMonthSinceTheLastStart) {
  // Only calendar months count, not days: from the 31st of last month it is one month even on the
  // 1st, and from the 1st of this month it is none. In March, December is 3 months back and August
  // (3 - 8 + 11) % 12 + 1 = 7. The stamps 08 and 09 are cases of their own because they are not
  // valid octal numbers, which a reader that takes a leading zero for octal would get wrong.
  // Twelve months back has the same month number, so the year must count too.
  const StartCase cases[] = {
      {"same month", stamps::monthsAgo(0, 1), 0},
      {"one month, from the 31st", stamps::monthsAgo(1, 31), 1},
      {"two months", stamps::monthsAgo(2, 1), 2},
      {"from December of last year", stamps::monthsAgo(stamps::currentMonth(), 31), stamps::currentMonth()},
      {"same month last year", stamps::monthsAgo(12, 15), 12},
      {"from August, stamped 08", stamps::monthsAgo(monthsSinceLast(8), 8), monthsSinceLast(8)},
      {"from September, stamped 09", stamps::monthsAgo(monthsSinceLast(9), 9), monthsSinceLast(9)},
      {"thirteen months", stamps::monthsAgo(13, 28), 13},
      {"clock set back a month", stamps::monthsAgo(-1, 1), 0, true},
      {"clock set back a year", stamps::monthsAgo(-12, 1), 0, true},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", last opened " + c.lastOpened);
    // A folder for each case keeps the postings and the stamp of one case out of the next.
    TempFolder fresh;
    writeHousehold(fresh);
    fresh.write("datestor.txt", c.lastOpened);

    const ProgramRun run = runProgram(fresh.path(), "7\n");

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, screens::start(c.months) + screens::menu() + screens::closing());
    // Without a month to post, the ledger is left as the test wrote it.
    const std::string current = kThreeTransactions + postedLines(c.months) + screens::emptyLedger;
    EXPECT_EQ(fresh.read("current.txt"), c.months == 0 ? current : withProgramLineEnds(current));
    EXPECT_EQ(fresh.read("monthtrans.txt"), kTwoStandingOrders);
    EXPECT_EQ(fresh.read("savings.txt"), screens::emptyLedger);
    // A stamp later than today stays, so the months up to it are not posted a second time once the
    // clock is right again.
    EXPECT_EQ(fresh.read("datestor.txt"), c.stampKept ? c.lastOpened : stamps::today());
    EXPECT_EQ(fresh.read("today.txt"), stamps::today());
    EXPECT_EQ(fresh.listing(), kProgramFiles);
  }
}

TEST_F(MonthlyStart, ASecondStartOnTheSameDayPostsNothing) {
  folder.write("datestor.txt", stamps::monthsAgo(2, 10));
  // Asserted rather than expected: the second start proves nothing unless the first one has posted
  // its two months and moved the stamp to today.
  ASSERT_EQ(startAndEnd().output, screens::start(2) + screens::menu() + screens::closing());
  const std::string posted = withProgramLineEnds(kThreeTransactions + postedLines(2) + screens::emptyLedger);
  ASSERT_EQ(folder.read("current.txt"), posted);

  const ProgramRun again = startAndEnd();

  EXPECT_EQ(again.output, screens::start(0) + screens::menu() + screens::closing());
  EXPECT_EQ(folder.read("current.txt"), posted);
  EXPECT_EQ(folder.read("datestor.txt"), stamps::today());
}

// Two standing orders are waiting, but without a stamp there is no month to count from, so the
// ledger must stay as written. The start creates datestor.txt, from which the next one can count.
TEST_F(MonthlyStart, TheFirstStartCountsNoMonthsAndStampsToday) {
  const ProgramRun run = startAndEnd();

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.output, screens::start(0) + screens::menu() + screens::closing());
  EXPECT_EQ(folder.read("current.txt"), kThreeTransactions + screens::emptyLedger);
  EXPECT_EQ(folder.read("datestor.txt"), stamps::today());
  EXPECT_EQ(folder.read("today.txt"), stamps::today());
  EXPECT_EQ(folder.listing(), kProgramFiles);
}

TEST_F(MonthlyStart, AnUnusableLastOpenedStampCountsAsAFirstStart) {
  // A stamp is month, day and two-digit year. The numeric ones here break that with a month
  // outside 1 to 12, a four-digit year or a negative year.
  for (const char* stamp : {"", "garbage", "13 01 07", "00 01 07", "12 01 2007", "12 01 -7"}) {
    SCOPED_TRACE(stamp);
    // Written anew for each stamp, since the run before has replaced it with today's. The ledger
    // can be shared, as none of these starts may change it.
    folder.write("datestor.txt", stamp);

    const ProgramRun run = startAndEnd();

    EXPECT_EQ(run.output, screens::start(0) + screens::menu() + screens::closing());
    EXPECT_EQ(folder.read("current.txt"), kThreeTransactions + screens::emptyLedger);
    EXPECT_EQ(folder.read("datestor.txt"), stamps::today());
  }
}

TEST_F(MonthlyStart, WithoutStandingOrdersTheLedgerIsRewrittenWithTheSameTransactions) {
  // Hand-written: amounts with trailing zeros and more digits than are kept,
  // extra spaces and a record split across lines.
  const std::string handWritten =
      "1 01/15/07 Trans A 12.50\n"
      "2   02/01/07 food\n t   -1234.567\n"
      "0 00/00/00 none n 0  \n";
  // Amounts come back with six significant digits and no trailing zeros, so 12.50 becomes 12.5 and
  // -1234.567 becomes -1234.57; the split record is joined on one line.
  const std::string rewritten =
      "1 01/15/07 Trans A 12.5\n"
      "2 02/01/07 food t -1234.57\n" +
      screens::emptyLedger;
  for (const bool listExists : {true, false}) {
    SCOPED_TRACE(listExists ? "list holding only its end marker" : "no list file");
    TempFolder fresh;
    fresh.write("current.txt", handWritten);
    fresh.write("savings.txt", screens::emptyLedger);
    if (listExists) fresh.write("monthtrans.txt", screens::emptyMonthlyList);
    // Two months have passed, so the start screen still counts two, though there is nothing to
    // post for them.
    fresh.write("datestor.txt", stamps::monthsAgo(2, 20));

    const ProgramRun run = runProgram(fresh.path(), "7\n");

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, screens::start(2) + screens::menu() + screens::closing());
    EXPECT_EQ(fresh.read("current.txt"), withProgramLineEnds(rewritten));
    EXPECT_EQ(fresh.read("datestor.txt"), stamps::today());
    // A missing list counts as an empty one, and a start must not create it.
    EXPECT_EQ(fresh.has("monthtrans.txt"), listExists);
    if (listExists) {
      EXPECT_EQ(fresh.read("monthtrans.txt"), screens::emptyMonthlyList);
    }
  }
}

// With no transaction to number on from, the first posting gets number 1 and goes before the end
// marker.
TEST_F(MonthlyStart, AnEmptyLedgerGetsPostingsNumberedFromOne) {
  folder.write("current.txt", screens::emptyLedger);
  folder.write("monthtrans.txt", "1 STO A -450\n" + screens::emptyMonthlyList);
  folder.write("datestor.txt", stamps::monthsAgo(1, 5));

  const ProgramRun run = startAndEnd();

  EXPECT_EQ(run.output, screens::start(1) + screens::menu() + screens::closing());
  EXPECT_EQ(folder.read("current.txt"),
            withProgramLineEnds("1 " + screens::todayText() + " STO A -450\n" + screens::emptyLedger));
}

}  // namespace
