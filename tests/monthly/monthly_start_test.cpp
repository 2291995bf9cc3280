// Starts of the whole program in the test process, each on a fixed day: the
// standing orders are posted once per calendar month since the last start,
// across month and year ends, and a last-opened stamp that holds no date
// counts as a first start. Wrong clocks are in wrong_clock_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/date_stamps.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "support/screen_fixture.h"
#include "terminal/message.h"

namespace {

const std::string kThreeTransactions =
    "1 01/15/07 Trans A -300\n"
    "2 02/01/07 food t -45.5\n"
    "3 02/03/07 pay w 2500\n";
const std::string kTwoStandingOrders = "1 STO A -450\n2 STO A -35.5\n" + screens::emptyMonthlyList;

// The lines the two standing orders add for the given months, numbered on
// from the three transactions and dated with the day of the start.
std::string postedLines(int months, const FixedDate& today) {
  const std::string date = stamps::ledgerDate(today);
  std::string lines;
  int number = 4;
  for (int month = 0; month < months; ++month) {
    lines += std::to_string(number++) + " " + date + " STO A -450\n";
    lines += std::to_string(number++) + " " + date + " STO A -35.5\n";
  }
  return lines;
}

// Three transactions, an empty savings account and two standing orders.
void writeHousehold(const TempFolder& folder) {
  folder.write("current.txt", kThreeTransactions + screens::emptyLedger);
  folder.write("savings.txt", screens::emptyLedger);
  folder.write("monthtrans.txt", kTwoStandingOrders);
}

// A day late in a month, so that "last month" and "last year" are the
// harder cases of the arithmetic.
const FixedDate kToday{2027, 1, 31};

// The household started in the test process on a fixed day.
class MonthlyStart : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    writeHousehold(folder);
  }

  // Starts the program and leaves it at once through selection 7.
  ProgramRun startAndEnd(const FixedDate& today = kToday) {
    fixToday({today.year, today.month, today.day});
    return run("7\n");
  }
};

struct StartCase {
  const char* name;
  FixedDate today;
  const char* lastOpened;
  int months;
};

const StartCase kStartCases[] = {
    {"SameMonth", {2027, 3, 15}, "03 01 27", 0},
    {"ThirtyFirstOfJanuaryToFirstOfFebruary", {2027, 2, 1}, "01 31 27", 1},
    {"NewYearsEveToNewYearsDay", {2027, 1, 1}, "12 31 26", 1},
    {"TwentyEighthOfFebruaryToFirstOfMarch", {2027, 3, 1}, "02 28 27", 1},
    {"LeapDayToFirstOfMarch", {2028, 3, 1}, "02 29 28", 1},
    {"TwoMonths", {2027, 4, 30}, "02 01 27", 2},
    {"FromDecemberOfLastYear", {2027, 5, 20}, "12 31 26", 5},
    {"TwelveMonthsBack", {2027, 6, 15}, "06 15 26", 12},
    {"TwelveMonthsBackFromALeapDay", {2029, 2, 28}, "02 29 28", 12},
    {"FromAugustStamped08", kToday, "08 08 26", 5},
    {"FromSeptemberStamped09", kToday, "09 09 26", 4},
    {"ThirteenMonths", kToday, "12 28 25", 13},
};

class MonthlyStartFromStamp : public MonthlyStart, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MonthlyStartFromStamp, PostsTheStandingOrdersOncePerCalendarMonthSinceTheLastStart) {
  const StartCase& c = GetParam();
  folder.write("datestor.txt", c.lastOpened);

  const ProgramRun run = startAndEnd(c.today);

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.output, screens::start(c.months) + screens::menu() + screens::closing());
  // Without a month to post, the ledger is left as the test wrote it.
  const std::string current = kThreeTransactions + postedLines(c.months, c.today) + screens::emptyLedger;
  EXPECT_EQ(folder.read("current.txt"), c.months == 0 ? current : withProgramLineEnds(current));
  EXPECT_EQ(folder.read("monthtrans.txt"), kTwoStandingOrders);
  EXPECT_EQ(folder.read("savings.txt"), screens::emptyLedger);
  EXPECT_EQ(folder.read("datestor.txt"), stamps::of(c.today));
  EXPECT_EQ(folder.read("today.txt"), stamps::of(c.today));
  // A posting is recorded for undo.
  EXPECT_EQ(folder.listing(), c.months == 0 ? screens::programFiles : screens::programFilesWithHistory);
}

INSTANTIATE_TEST_SUITE_P(MonthEnds, MonthlyStartFromStamp, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonthlyStart, ASecondStartOnTheSameDayPostsNothing) {
  folder.write("datestor.txt", "11 10 26");
  ASSERT_EQ(startAndEnd().output, screens::start(2) + screens::menu() + screens::closing());
  const std::string posted = withProgramLineEnds(kThreeTransactions + postedLines(2, kToday) + screens::emptyLedger);
  ASSERT_EQ(folder.read("current.txt"), posted);

  const ProgramRun again = startAndEnd();

  EXPECT_EQ(again.output, screens::start(0) + screens::menu() + screens::closing());
  EXPECT_EQ(folder.read("current.txt"), posted);
  EXPECT_EQ(folder.read("datestor.txt"), stamps::of(kToday));
}

TEST_F(MonthlyStart, TheFirstStartCountsNoMonthsAndStampsToday) {
  const ProgramRun run = startAndEnd();

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.output, screens::start(0) + screens::menu() + screens::closing());
  EXPECT_EQ(folder.read("current.txt"), kThreeTransactions + screens::emptyLedger);
  EXPECT_EQ(folder.read("datestor.txt"), stamps::of(kToday));
  EXPECT_EQ(folder.read("today.txt"), stamps::of(kToday));
  EXPECT_EQ(folder.listing(), screens::programFiles);
}

struct UnusableStamp {
  const char* name;
  const char* stamp;
};

const UnusableStamp kUnusableStamps[] = {
    {"Empty", ""},
    {"NotANumber", "garbage"},
    {"MonthThirteen", "13 01 07"},
    {"MonthZero", "00 01 07"},
    {"FourDigitYear", "12 01 2007"},
    {"NegativeYear", "12 01 -7"},
};

class MonthlyStartFromUnusableStamp : public MonthlyStart, public ::testing::WithParamInterface<UnusableStamp> {};

// The stamp is the program's own bookkeeping: one that holds no date is
// reported above the menu, once, and replaced with today's as at a first start.
TEST_P(MonthlyStartFromUnusableStamp, IsReportedOnceAndCountsAsAFirstStart) {
  folder.write("datestor.txt", GetParam().stamp);

  const ProgramRun run = startAndEnd();

  EXPECT_EQ(run.output,
            screens::start(0) +
                wrapMessage("datestor.txt held no date of a last start, so no monthly transactions were posted.\n") +
                screens::menu() + screens::closing());
  EXPECT_EQ(folder.read("current.txt"), kThreeTransactions + screens::emptyLedger);
  EXPECT_EQ(folder.read("datestor.txt"), stamps::of(kToday));
  EXPECT_EQ(startAndEnd().output, screens::start(0) + screens::menu() + screens::closing());
}

INSTANTIATE_TEST_SUITE_P(Stamps, MonthlyStartFromUnusableStamp, ::testing::ValuesIn(kUnusableStamps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonthlyStart, WithoutStandingOrdersTheLedgerIsRewrittenWithTheSameTransactions) {
  // Hand-written: amounts with trailing zeros and more digits than are kept,
  // extra spaces and a record split across lines.
  const std::string handWritten =
      "1 01/15/07 Trans A 12.50\n"
      "2   02/01/07 food\n t   -1234.567\n"
      "0 00/00/00 none n 0  \n";
  const std::string rewritten =
      "1 01/15/07 Trans A 12.5\n"
      "2 02/01/07 food t -1234.57\n" +
      screens::emptyLedger;
  for (const bool listExists : {true, false}) {
    SCOPED_TRACE(listExists ? "list holding only its end marker" : "no list file");
    folder.write("current.txt", handWritten);
    std::filesystem::remove(folder.path() / "monthtrans.txt");
    if (listExists) folder.write("monthtrans.txt", screens::emptyMonthlyList);
    folder.write("datestor.txt", "11 20 26");

    const ProgramRun run = startAndEnd();

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, screens::start(2) + screens::menu() + screens::closing());
    EXPECT_EQ(folder.read("current.txt"), withProgramLineEnds(rewritten));
    EXPECT_EQ(folder.read("datestor.txt"), stamps::of(kToday));
    EXPECT_EQ(folder.has("monthtrans.txt"), listExists);
    if (listExists) {
      EXPECT_EQ(folder.read("monthtrans.txt"), screens::emptyMonthlyList);
    }
  }
}

TEST_F(MonthlyStart, AnEmptyLedgerGetsPostingsNumberedFromOne) {
  folder.write("current.txt", screens::emptyLedger);
  folder.write("monthtrans.txt", "1 STO A -450\n" + screens::emptyMonthlyList);
  folder.write("datestor.txt", "12 05 26");

  const ProgramRun run = startAndEnd();

  EXPECT_EQ(run.output, screens::start(1) + screens::menu() + screens::closing());
  EXPECT_EQ(folder.read("current.txt"),
            withProgramLineEnds("1 " + stamps::ledgerDate(kToday) + " STO A -450\n" + screens::emptyLedger));
}

}  // namespace
