#include <gtest/gtest.h>

#include <chrono>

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
  ASSERT_EQ(pauses.size(), 3u);
  EXPECT_EQ(pauses[0].length, 50'024'500ns);
  EXPECT_EQ(pauses[0].shownBefore, top + "Saving Your Accounts... \n");
  EXPECT_EQ(pauses[1].length, 50'024'000ns);
  EXPECT_EQ(pauses[1].shownBefore, top + "Saving Your Accounts... \nClosing Your Accounts... \n");
  EXPECT_EQ(pauses[2].length, 1'000'024'000ns);
  EXPECT_EQ(pauses[2].shownBefore, top + "Saving Your Accounts... \nClosing Your Accounts... \nEnding Program... \n-");
}

using AddTransactionScreen = ScreenTest;

TEST_F(AddTransactionScreen, DatesTheTransactionWithTodayOnALeapDay) {
  fixToday({2028, 2, 29});
  folder.write("current.txt", withProgramLineEnds(screens::ledgerFile("1 12/31/27 pay t 3000\n")));
  type("food w -12.5\n");

  addTransaction(console, host);

  EXPECT_EQ(out.str(), screens::addPrompts(2));
  EXPECT_EQ(folder.read("current.txt"),
            withProgramLineEnds(screens::ledgerFile("1 12/31/27 pay t 3000\n2 02/29/28 food w -12.5\n")));
  EXPECT_TRUE(pauses.empty());
}

TEST_F(AddTransactionScreen, DatesTheTransactionWithTheNewYearsDay) {
  fixToday({2027, 1, 1});
  folder.write("current.txt", withProgramLineEnds(screens::emptyLedger));
  type("rent t -450\n");

  addTransaction(console, host);

  EXPECT_EQ(folder.read("current.txt"), withProgramLineEnds(screens::ledgerFile("1 01/01/27 rent t -450\n")));
}

}  // namespace
