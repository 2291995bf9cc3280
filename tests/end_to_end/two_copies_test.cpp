/*
 * Runs two copies of the program on one folder, where the second must be refused while the first
 * is open. Both tests wait for the first copy's menu before going on, end that copy by its own
 * exit or by a kill, and then expect a later start to show the usual screens.
 */
#include <gtest/gtest.h>

#include "support/date_stamps.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"

namespace {

const std::string alreadyOpen = "\nThe accounts are already open in another window; close it first.\n";
const std::string oneLine = "1 01/15/07 Trans A -300\n" + screens::emptyLedger;

class TwoCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.write("current.txt", oneLine);
    folder.write("savings.txt", screens::emptyLedger);
    folder.write("monthtrans.txt", screens::emptyMonthlyList);
  }
  TempFolder folder;
};

TEST_F(TwoCopies, TheSecondCopyEndsWithoutTouchingAnyFileWhileTheFirstRuns) {
  RunningProgram first(folder.path(), runDayStart());
  ASSERT_TRUE(first.waitForOutputEnding(screens::menuAwaitingAnswer()));
  const std::string listingWhileOpen = folder.listing();

  // These answers would add a Rent line if the menu ever read them, so an unchanged current.txt
  // shows that they were not used.
  const ProgramRun second = runProgramOnRunDay(folder.path(), "3\nRent\nt\n-5\n7\n");
  EXPECT_EQ(second.exitStatus, 1);
  // Nothing was opened, so there is no closing sequence: the reason is the last text.
  EXPECT_EQ(second.output, screens::loading() + alreadyOpen);
  EXPECT_EQ(folder.read("current.txt"), oneLine);
  EXPECT_EQ(folder.listing(), listingWhileOpen);

  first.type("3\nFood\nw\n-20\n7\n");
  const ProgramRun firstRun = first.wait();
  // A normal exit through 7 also gives status 1, so only the output tells a refused start from a
  // usual one.
  EXPECT_EQ(firstRun.exitStatus, 1);
  EXPECT_EQ(folder.read("current.txt"),
            withProgramLineEnds("1 01/15/07 Trans A -300\n2 " + stamps::ledgerDate(stamps::runDay()) + " Food w -20\n" +
                                screens::emptyLedger));

  // Once the first copy has ended, the next one starts as usual.
  const ProgramRun third = runProgramOnRunDay(folder.path(), "7\n");
  EXPECT_EQ(third.output, screens::start(0) + screens::menu() + screens::closing());
}

TEST_F(TwoCopies, AKilledCopyDoesNotKeepTheNextOneOut) {
  RunningProgram first(folder.path(), runDayStart());
  ASSERT_TRUE(first.waitForOutputEnding(screens::menuAwaitingAnswer()));
  first.kill();
  first.wait();
  // The lock file outlives the killed copy, so its mere presence must not block the next start.
  EXPECT_TRUE(folder.has("accounts.lock"));

  const ProgramRun next = runProgramOnRunDay(folder.path(), "7\n");
  EXPECT_EQ(next.exitStatus, 1);
  EXPECT_EQ(next.output, screens::start(0) + screens::menu() + screens::closing());
}

}  // namespace
