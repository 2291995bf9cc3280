// The account views and the listings by person, through the whole program in
// the test process.
#include "support/account_screens.h"

#include <gtest/gtest.h>

#include "support/expected_screens.h"
#include "support/household.h"

namespace {

using AccountScreens = HouseholdScreen;

// Who-codes for both people in either case, words that start with their
// letter, the automatic postings and a stranger. The amount written as 12.50
// shows as 12.5 but, as the views never rewrite, stays as it is in the file.
const std::string currentLines =
    "1 01/15/07 food t 12.50\n"
    "2 01/16/07 fuel T -40\n"
    "3 01/17/07 books tom 7.25\n"
    "4 01/18/07 shoes w -30.5\n"
    "5 01/19/07 hair W 15\n"
    "6 01/20/07 Trans A 2500\n"
    "7 01/21/07 gift x -4\n";
const std::string savingsLines =
    "1 01/20/07 Trans A 1234000\n"
    "2 01/31/07 interest A 567.5\n";

TEST_F(AccountScreens, EachScreenShowsItsRowsAndTotal) {
  given(screens::ledgerFile(currentLines), screens::ledgerFile(savingsLines));
  const ProgramRun run = this->run("1\n2\n5\n6\n7\n");

  using screens::row;
  const std::string current = row("1", "01/15/07", "food", "t", "12.5") + row("2", "01/16/07", "fuel", "T", "-40") +
                              row("3", "01/17/07", "books", "tom", "7.25") +
                              row("4", "01/18/07", "shoes", "w", "-30.5") + row("5", "01/19/07", "hair", "W", "15") +
                              row("6", "01/20/07", "Trans", "A", "2500") + row("7", "01/21/07", "gift", "x", "-4");
  const std::string savings =
      row("1", "01/20/07", "Trans", "A", "1.234e+006") + row("2", "01/31/07", "interest", "A", "567.5");
  const std::string wife = row("4", "01/18/07", "shoes", "w", "-30.5") + row("5", "01/19/07", "hair", "W", "15");
  const std::string holder = row("1", "01/15/07", "food", "t", "12.5") + row("2", "01/16/07", "fuel", "T", "-40") +
                             row("3", "01/17/07", "books", "tom", "7.25");
  EXPECT_EQ(run.output,
            screens::session({screens::currentView(current, "2460.25"), screens::savingsView(savings, "1.23457e+006"),
                              screens::wifeListing(wife, "-15.5"), screens::holderListing(holder, "-20.25")}));
  EXPECT_EQ(run.exitStatus, 1);
  expectLedgers(screens::ledgerFile(currentLines), screens::ledgerFile(savingsLines));
}

TEST_F(AccountScreens, EmptyLedgersShowNoRowsAndATotalOf0AndTheFirstCurrentViewMoves2000FromSavings) {
  const ProgramRun run = this->run("2\n5\n6\n1\n7\n");

  EXPECT_EQ(run.output, screens::session({screens::savingsView("", "0"), screens::wifeListing("", "0"),
                                          screens::holderListing("", "0"),
                                          screens::currentView("", "0") + screens::transferredFrom(2000)}));
  EXPECT_EQ(run.exitStatus, 1);
  const std::string today = todayText();
  expectLedgers(screens::ledgerFile("1 " + today + " Trans A 2000\n"),
                screens::ledgerFile("1 " + today + " Trans A -2000\n"));
}

}  // namespace
