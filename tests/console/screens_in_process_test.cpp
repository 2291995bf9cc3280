/*
 * Drives the closing sequence, a start and the add screen inside the test process, and compares
 * what they show, where they pause and what they save. The fixture gathers the output in out and
 * notes each pause with its length and all that was shown before it, so the order of text and
 * pauses can be checked without waiting. The add tests fix today's date first, then type the
 * answers and read the ledger back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>

#include "console/add_transaction.h"
#include "console/program.h"
#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/screen_fixture.h"

namespace {

using namespace std::chrono_literals;

using ClosingSequence = ScreenTest;

TEST_F(ClosingSequence, ReadsAsBeforeAndPausesAfterEachLineAndTheFirstDash) {
  endProgram(console);

  EXPECT_EQ(out.str(), screens::closing());
  const std::string top = screens::dashes(50) + " \n";
  // Checked first, so that the indexes below stay inside the list.
  ASSERT_EQ(pauses.size(), 3u);
  EXPECT_EQ(pauses[0].length, 50'024'500ns);
  EXPECT_EQ(pauses[0].shownBefore, top + "Saving Your Accounts... \n");
  EXPECT_EQ(pauses[1].length, 50'024'000ns);
  EXPECT_EQ(pauses[1].shownBefore, top + "Saving Your Accounts... \nClosing Your Accounts... \n");
  EXPECT_EQ(pauses[2].length, 1'000'024'000ns);
  EXPECT_EQ(pauses[2].shownBefore, top + "Saving Your Accounts... \nClosing Your Accounts... \nEnding Program... \n-");
}

using ProgramPauses = ScreenTest;

// Each pause holds the screen for its length, once what it pauses on is
// shown: the loading bar's first dash, the month count, a wrong selection's
// first dash, then each line of the closing sequence.
TEST_F(ProgramPauses, AStartAndAWrongSelectionPauseAfterWhatTheyShowForTheirLengths) {
  folder.write("current.txt", screens::emptyLedger);
  folder.write("savings.txt", screens::emptyLedger);
  folder.write("monthtrans.txt", screens::emptyMonthlyList);

  // A wrong selection ends the program by itself: no 7 is typed, yet the closing sequence's three
  // pauses follow.
  const ProgramRun run = this->run("0\n");

  EXPECT_EQ(run.exitStatus, 1);
  const struct {
    std::chrono::nanoseconds length;
    std::string shownLast;  // the end of the screen when it pauses
  } expected[] = {
      {1'000'024'500ns, "Loading Please Wait \n-"},
      {1'000'025'000ns, "It has been 0 months before you last opened this application.\n"},
      {1'500'025'000ns, "The Application Will Now END.\n-"},
      {50'024'500ns, "Saving Your Accounts... \n"},
      {50'024'000ns, "Closing Your Accounts... \n"},
      {1'000'024'000ns, "Ending Program... \n-"},
  };
  ASSERT_EQ(pauses.size(), std::size(expected));
  for (std::size_t i = 0; i < pauses.size(); ++i) {
    SCOPED_TRACE(expected[i].shownLast);
    EXPECT_EQ(pauses[i].length, expected[i].length);
    // shownBefore holds the whole output up to the pause, so only its end is compared.
    EXPECT_TRUE(pauses[i].shownBefore.ends_with(expected[i].shownLast)) << pauses[i].shownBefore;
  }
}

// Why the program will not start stays a second and a half on the screen.
TEST_F(ProgramPauses, ARefusedStartPausesOnItsReason) {
  std::filesystem::create_directory(folder.path() / "accounts.lock");

  EXPECT_EQ(startProgram(console, host), 1);

  ASSERT_EQ(pauses.size(), 2u);  // the loading bar, then the reason
  EXPECT_EQ(pauses[1].length, 1'500'000'000ns);
  // Equal to the whole output: the reason is already out when the pause begins, and nothing is
  // written after it.
  EXPECT_EQ(pauses[1].shownBefore, out.str());
  EXPECT_NE(out.str().find("accounts.lock is a folder"), std::string::npos) << out.str();
}

using AddTransactionScreen = ScreenTest;

TEST_F(AddTransactionScreen, DatesTheTransactionWithTodayOnALeapDay) {
  fixToday({2028, 2, 29});
  // The row already there has another date, so a date copied from it instead of taken from today
  // would show.
  folder.write("current.txt", withProgramLineEnds(screens::ledgerFile("1 12/31/27 pay t 3000\n")));
  type("food w -12.5\n");

  addTransaction(console, host);

  EXPECT_EQ(out.str(), screens::addPrompts(2));
  // The new row is numbered after the last one, 1 to 2, and its year is cut to two digits, 2028 to
  // 28.
  EXPECT_EQ(folder.read("current.txt"),
            withProgramLineEnds(screens::ledgerFile("1 12/31/27 pay t 3000\n2 02/29/28 food w -12.5\n")));
  EXPECT_TRUE(pauses.empty());
}

TEST_F(AddTransactionScreen, DatesTheTransactionWithTheNewYearsDay) {
  fixToday({2027, 1, 1});
  // With no rows in the ledger, the added one gets number 1.
  folder.write("current.txt", withProgramLineEnds(screens::emptyLedger));
  type("rent t -450\n");

  addTransaction(console, host);

  EXPECT_EQ(folder.read("current.txt"), withProgramLineEnds(screens::ledgerFile("1 01/01/27 rent t -450\n")));
}

}  // namespace
