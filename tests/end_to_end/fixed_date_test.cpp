// The real program started at fixed dates, one start for each thing a start
// can do with the months: the screens and files in every case are tested in
// the test process (tests/monthly); these show the built program starts,
// reads the date it was started on, posts, shows the menu and ends with
// status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "terminal/message.h"

namespace {

// The runner's fixed date reaches the program: a first start on a leap day
// stamps that day, whatever the wall clock says. The folder holds no
// accounts, and the start says so.
TEST(FixedDate, TheProgramStampsTheDayItWasStartedOn) {
  if (const auto reason = fixedDateUnavailable()) GTEST_SKIP() << *reason;
  const TempFolder folder;
  const ProgramRun run = runProgramOn({2028, 2, 29}, folder.path(), "7\n");
  EXPECT_EQ(run.exitStatus, 1);  // the program always ends with status 1
  EXPECT_EQ(run.output, screens::start(0) + screens::noAccountsFound(std::filesystem::canonical(folder.path())) +
                            screens::menu() + screens::closing());
  EXPECT_EQ(folder.read("today.txt"), "02 29 28");
  EXPECT_EQ(folder.read("datestor.txt"), "02 29 28");
}

const std::string kLedger = "1 01/15/07 Trans A -300\n";
const std::string kList = "1 STO A -450\n" + screens::emptyMonthlyList;

struct StartCase {
  const char* name;
  const char* lastOpened;
  int months;
  std::string shownAboveMenu;  // after the month report
  std::string ledgerAfter;     // written by the program, or as given
  const char* stampAfter;
};

const StartCase kStarts[] = {
    {"PostsTwoMonths", "11 10 26", 2, "",
     withProgramLineEnds(kLedger + "2 01/31/27 STO A -450\n3 01/31/27 STO A -450\n" + screens::emptyLedger),
     "01 31 27"},
    {"KeepsAStampAfterTheClock", "02 01 27", 0,
     wrapMessage("The last start, 02/01/27, is later than today, 01/31/27: check the computer's clock; if it is "
                 "right, mend datestor.txt (see the README).\n"),
     kLedger + screens::emptyLedger, "02 01 27"},
    {"ReportsAStampThatHoldsNoDate", "garbage", 0,
     wrapMessage("datestor.txt held no date of a last start, so no monthly transactions were posted.\n"),
     kLedger + screens::emptyLedger, "01 31 27"},
};

class FixedDateStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(FixedDateStart, ShowsTheMonthsAndTheMenuAndEndsWithStatusOne) {
  if (const auto reason = fixedDateUnavailable()) GTEST_SKIP() << *reason;
  const StartCase& c = GetParam();
  const TempFolder folder;
  folder.write("current.txt", kLedger + screens::emptyLedger);
  folder.write("savings.txt", screens::emptyLedger);
  folder.write("monthtrans.txt", kList);
  folder.write("datestor.txt", c.lastOpened);

  const ProgramRun run = runProgramOn({2027, 1, 31}, folder.path(), "7\n");

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.output, screens::start(c.months) + c.shownAboveMenu + screens::menu() + screens::closing());
  EXPECT_EQ(folder.read("current.txt"), c.ledgerAfter);
  EXPECT_EQ(folder.read("monthtrans.txt"), kList);
  EXPECT_EQ(folder.read("datestor.txt"), c.stampAfter);
  EXPECT_EQ(folder.read("today.txt"), "01 31 27");
  // A posting is recorded for undo.
  EXPECT_EQ(folder.listing(), c.stampAfter == c.lastOpened || c.ledgerAfter == kLedger + screens::emptyLedger
                                  ? screens::programFiles
                                  : screens::programFilesWithHistory);
}

INSTANTIATE_TEST_SUITE_P(Starts, FixedDateStart, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

// A stamp set years ahead is said at every start, each naming that start's
// day, and kept: nothing is posted until the clock reaches it.
TEST(FixedDate, AStampLaterThanTodayIsSaidAtEveryStart) {
  if (const auto reason = fixedDateUnavailable()) GTEST_SKIP() << *reason;
  const TempFolder folder;
  folder.write("current.txt", kLedger + screens::emptyLedger);
  folder.write("savings.txt", screens::emptyLedger);
  folder.write("monthtrans.txt", kList);
  folder.write("datestor.txt", "11 15 62");
  for (const auto& [date, shown] :
       {std::pair{FixedDate{2027, 1, 31}, "01/31/27"}, std::pair{FixedDate{2027, 3, 1}, "03/01/27"},
        std::pair{FixedDate{2031, 12, 24}, "12/24/31"}}) {
    SCOPED_TRACE(shown);
    const ProgramRun run = runProgramOn(date, folder.path(), "7\n");
    EXPECT_EQ(run.output, screens::start(0) +
                              wrapMessage(std::string("The last start, 11/15/62, is later than today, ") + shown +
                                          ": check the computer's clock; if it is right, mend datestor.txt (see the "
                                          "README).\n") +
                              screens::menu() + screens::closing());
    EXPECT_EQ(folder.read("datestor.txt"), "11 15 62");
    EXPECT_EQ(folder.read("current.txt"), kLedger + screens::emptyLedger);
  }
}

}  // namespace
