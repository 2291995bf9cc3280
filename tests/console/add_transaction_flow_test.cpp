// Menu selection 3 through the whole program in the test process: numbering,
// today's date, answers typed ahead, the amount as the files keep it, and a
// new household's first files.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/add_transaction.h"
#include "files/system_message.h"
#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/fault_seam.h"
#include "support/household.h"
#include "support/screen_fixture.h"
#include "terminal/message.h"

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

// The files keep six significant digits of an amount; when that changes the
// typed value, one line after the answers says what was recorded. A value
// kept exactly in a shorter form says nothing.
struct TypedAmountCase {
  const char* typed;
  const char* recorded;
  bool said;
};

const TypedAmountCase kTypedAmounts[] = {
    {"15499.99", "15500", true},
    {"-1234.567", "-1234.57", true},
    {"16777217", "1.67772e+007", true},
    {"16777216", "1.67772e+007", true},
    {"1234567", "1.23457e+006", true},
    {"0.000123456789", "0.000123457", true},
    {"1e-45", "1.4013e-045", true},
    {"12.50", "12.5", false},
    {"1e3", "1000", false},
    {"+007.50", "7.5", false},
    {"1234570", "1.23457e+006", false},
    {"0.1", "0.1", false},
    {"-45", "-45", false},
    {"3e38", "3e+038", false},
    {"-0", "-0", false},
};

std::string recordedNote(const TypedAmountCase& c) {
  if (!c.said) return "";
  return wrapMessage("The amount " + std::string(c.typed) + " is recorded as " + c.recorded +
                     ": the files keep six significant digits.\n");
}

TEST_F(AddTransactionFlow, AnAmountTheFilesKeepDifferentlyIsSaidAfterTheAnswers) {
  for (const TypedAmountCase& c : kTypedAmounts) {
    SCOPED_TRACE(c.typed);
    given(screens::emptyLedger, screens::emptyLedger);
    const ProgramRun run = this->run("3\nfood t " + std::string(c.typed) + "\n7\n");
    const std::string note = recordedNote(c);
    EXPECT_EQ(run.output, screens::session({screens::addPrompts(1) + (note.empty() ? "" : "\n" + note)}));
    expectLedgers(screens::ledgerFile("1 " + todayText() + " food t " + c.recorded + "\n"), screens::emptyLedger);
  }
}

TEST_F(AddTransactionFlow, AMonthlyAmountTheFilesKeepDifferentlyIsSaidAfterTheAnswer) {
  for (const TypedAmountCase& c : kTypedAmounts) {
    SCOPED_TRACE(c.typed);
    given(screens::emptyLedger, screens::emptyLedger);
    const ProgramRun run = this->run("4\n" + std::string(c.typed) + "\n7\n");
    EXPECT_EQ(run.output, screens::session({screens::amountPrompt + "\n" + recordedNote(c)}));
    EXPECT_EQ(folder.read("monthtrans.txt"),
              withProgramLineEnds("1 STO A " + std::string(c.recorded) + "\n" + screens::emptyMonthlyList));
  }
}

// The line is said only of an amount that was recorded: when the save
// fails, the message says why it was not added, and nothing else.
TEST_F(AddTransactionFlow, NothingIsSaidOfTheRecordedAmountWhenTheSaveFails) {
  type("food t 15499.99\n");
  seam.failStepNumber(StepKind::change, 1);
  addTransaction(console, host);
  seam.resetSteps();
  EXPECT_EQ(out.str(), screens::addPrompts(1) + "\n" +
                           wrapMessage("current.txt.new could not be created: " + failedStepReason() +
                                       "; the transaction was not added.\n"));
  EXPECT_EQ(folder.read("current.txt"), screens::emptyLedger);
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
  EXPECT_EQ(folder.listing(), "accounts.history\naccounts.lock\ncurrent.txt\ndatestor.txt\ntoday.txt\n");
  const std::string food = "1 " + today + " food w -20\n";
  EXPECT_EQ(folder.read("current.txt"), withProgramLineEnds(screens::ledgerFile(food)));

  run = this->run("1\n7\n");
  EXPECT_EQ(run.output,
            screens::session({screens::currentView(screens::rowsOf(food), "-20") + screens::transferredFrom(2100)}));
  EXPECT_EQ(folder.listing(), "accounts.history\naccounts.lock\ncurrent.txt\ndatestor.txt\nsavings.txt\ntoday.txt\n");
  EXPECT_EQ(folder.read("current.txt"),
            withProgramLineEnds(screens::ledgerFile(food + "2 " + today + " Trans A 2100\n")));
  EXPECT_EQ(folder.read("savings.txt"), withProgramLineEnds(screens::ledgerFile("1 " + today + " Trans A -2100\n")));
}

}  // namespace
