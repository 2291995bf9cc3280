// Menu selection 3 through the whole program in the test process: numbering,
// today's date, answers typed ahead, and a new household's first files.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/household.h"
#include "support/screen_fixture.h"

namespace {

using AddTransactionFlow = HouseholdScreen;

TEST_F(AddTransactionFlow, TheFirstTransactionIsNumberedOneDatedTodayAndListedUnderItsPerson) {
  const ProgramRun run = this->run("3\nfood\nT\n-12.5\n6\n5\n7\n");

  const std::string today = todayText();
  EXPECT_EQ(run.output,
            screens::session({screens::addPrompts(1),
                              screens::holderListing(screens::row("1", today, "food", "T", "-12.5"), "-12.5"),
                              screens::wifeListing("", "0")}));
  EXPECT_EQ(run.exitStatus, 1);
  expectLedgers(screens::ledgerFile("1 " + today + " food T -12.5\n"), screens::emptyLedger);
}

// The number is the position in the file, not the largest number plus one.
TEST_F(AddTransactionFlow, AnswersTypedOnOneLineAreTakenByTheFollowingPrompts) {
  const std::string before = "5 01/15/07 pay t 3000\n5 01/16/07 food w -50\n";
  given(screens::ledgerFile(before), screens::emptyLedger);
  const ProgramRun run = this->run("3\ngroceries tomw 12.50 3 rent W -450\n5\n7\n");

  const std::string today = todayText();
  const std::string after = before + "3 " + today + " groceries tomw 12.5\n4 " + today + " rent W -450\n";
  EXPECT_EQ(run.output, screens::session({screens::addPrompts(3), screens::addPrompts(4),
                                          screens::wifeListing(screens::row("5", "01/16/07", "food", "w", "-50") +
                                                                   screens::row("4", today, "rent", "W", "-450"),
                                                               "-500")}));
  EXPECT_EQ(run.exitStatus, 1);
  expectLedgers(screens::ledgerFile(after), screens::emptyLedger);
}

TEST_F(AddTransactionFlow, AWhoCodeOfNeitherPersonIsStoredAndCountsOnlyInTheAccountTotal) {
  const ProgramRun run = this->run("3\nbank A 2500\n5\n6\n1\n7\n");

  const std::string line = "1 " + todayText() + " bank A 2500\n";
  EXPECT_EQ(run.output,
            screens::session({screens::addPrompts(1), screens::wifeListing("", "0"), screens::holderListing("", "0"),
                              screens::currentView(screens::rowsOf(line), "2500")}));
  expectLedgers(screens::ledgerFile(line), screens::emptyLedger);
}

// A folder without ledgers is a new household: each start says that no
// accounts were found there until one of their files is there; the views
// show empty accounts and create nothing; the first change creates the
// files it writes, with the program's line ends.
using NewHousehold = ScreenTest;

TEST_F(NewHousehold, LedgersAreCreatedAtTheirFirstChange) {
  const std::string today = todayText();
  const std::string noAccounts = screens::noAccountsFound(std::filesystem::current_path());

  ProgramRun run = this->run("2\n5\n6\n7\n");
  EXPECT_EQ(run.output, screens::session({screens::savingsView("", "0"), screens::wifeListing("", "0"),
                                          screens::holderListing("", "0")},
                                         noAccounts));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(folder.listing(), "accounts.lock\ndatestor.txt\ntoday.txt\n");

  run = this->run("3\nfood w -20\n7\n");
  EXPECT_EQ(run.output, screens::session({screens::addPrompts(1)}, noAccounts));
  EXPECT_EQ(folder.listing(), "accounts.lock\ncurrent.txt\ndatestor.txt\ntoday.txt\n");
  const std::string food = "1 " + today + " food w -20\n";
  EXPECT_EQ(folder.read("current.txt"), withProgramLineEnds(screens::ledgerFile(food)));

  run = this->run("1\n7\n");
  EXPECT_EQ(run.output,
            screens::session({screens::currentView(screens::rowsOf(food), "-20") + screens::transferredFrom(2100)}));
  EXPECT_EQ(folder.listing(), "accounts.lock\ncurrent.txt\ndatestor.txt\nsavings.txt\ntoday.txt\n");
  EXPECT_EQ(folder.read("current.txt"),
            withProgramLineEnds(screens::ledgerFile(food + "2 " + today + " Trans A 2100\n")));
  EXPECT_EQ(folder.read("savings.txt"), withProgramLineEnds(screens::ledgerFile("1 " + today + " Trans A -2100\n")));
}

}  // namespace
