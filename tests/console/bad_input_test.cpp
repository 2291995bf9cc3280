// Refused answers and damaged ledgers, through the whole program in the test
// process: nothing is written, the program says why, and the menu goes on.
#include <gtest/gtest.h>

#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/household.h"
#include "support/refused_answers.h"
#include "terminal/message.h"

namespace {

// The amount written as 12.50 would be written back as 12.5 by any rewrite.
const std::string sound = screens::ledgerFile("1 01/15/07 food t 12.50\n");
// A listing writes the amount anew, so 12.50 in the file shows as 12.5; with one record the total
// is the same 12.5.
const std::string soundListing = screens::holderListing(screens::row("1", "01/15/07", "food", "t", "12.5"), "12.5");

// Each test starts from one record in current.txt and none in savings.txt, so the next entry gets
// number 2.
class BadInput : public HouseholdScreen {
 protected:
  void SetUp() override {
    HouseholdScreen::SetUp();
    given(sound, screens::emptyLedger);
  }
};

// Whatever follows a refused answer on its line would end the program if
// the menu read it; the listing on the next line shows the menu still works.
// The kinds of answer bad_input_sweep_test.cpp tries at every prompt (a word,
// trailing letters, nan, inf, a type far too long) are not repeated here.
TEST_F(BadInput, ARefusedAnswerAddsNothingAndDropsTheRestOfItsLine) {
  const std::string screen = "Transaction Number: 2\n" + screens::typePrompt;
  for (const RefusedAnswer& answer : refusedAnswers()) {
    const std::string answers = std::string(answer.type) + " " + answer.who + " " + answer.amount;
    SCOPED_TRACE(answers);
    // All three answers are typed on one line, yet the prompts still appear one by one and stop at
    // the refused answer: a refused who-code shows the type and who prompts but no amount prompt.
    const std::string prompts = answer.refused == RefusedAnswer::Refused::type ? screen
                                : answer.refused == RefusedAnswer::Refused::who
                                    ? screen + screens::whoPrompt
                                    : screen + screens::whoPrompt + screens::amountPrompt;
    // The rest of the line, a selection here, is dropped with the answer.
    const ProgramRun run = this->run("3\n" + answers + " 3\n6\n7\n");
    EXPECT_EQ(run.output, screens::session({prompts + wrapMessage("\n" + answer.reason + "\n"), soundListing}));
    EXPECT_EQ(run.exitStatus, 1);
    expectLedgers(sound, screens::emptyLedger);
  }
}

TEST_F(BadInput, AnswersAtTheirLimitsAreStored) {
  const ProgramRun run = this->run("3\ngroceries tomw 3.4e38\n7\n");
  EXPECT_EQ(run.output, screens::session({screens::addPrompts(2)}));
  // The save writes the whole ledger again, not just the new line: the old 12.50 becomes 12.5, and
  // 3.4e38 comes out with a sign and three exponent digits.
  expectLedgers(screens::ledgerFile("1 01/15/07 food t 12.5\n2 " + todayText() + " groceries tomw 3.4e+038\n"),
                screens::emptyLedger);
}

TEST_F(BadInput, TheEndOfInputAmidTheAnswersWritesNothingAndEndsAsAnInvalidSelection) {
  const std::string screen = "Transaction Number: 2\n" + screens::typePrompt;
  // Each input stops one answer later than the one before, and the text shown ends with the prompt
  // that found nothing to read. In the second case food has no line end, yet it counts as an
  // answer and the who prompt follows.
  const struct {
    const char* input;
    std::string shown;
  } cases[] = {
      {"3\n", screen},
      {"3\nfood", screen + screens::whoPrompt},
      {"3\nfood t\n", screen + screens::whoPrompt + screens::amountPrompt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const ProgramRun run = this->run(c.input);
    // No 7 is typed, so the expected ending is put together here: the menu comes back once, finds
    // no selection either and ends the program.
    EXPECT_EQ(run.output,
              screens::start(0) + screens::menu() + c.shown + screens::menu() + screens::invalidSelection());
    EXPECT_EQ(run.exitStatus, 1);
    expectLedgers(sound, screens::emptyLedger);
  }
}

using DamagedLedger = HouseholdScreen;

TEST_F(DamagedLedger, ViewsShowTheTransactionsBeforeTheDamageAndNothingIsWritten) {
  // The total of the sound part would call for a transfer.
  const std::string current =
      "1 01/15/07 food t 12.50\n2 01/16/07 fuel T -40\n3 01/17/07 rent w 12abc\n4 01/18/07 shoes w -30\n" +
      screens::emptyLedger;
  given(current, screens::emptyLedger);
  // No answers follow the 3: the add screen refuses a damaged ledger before its first prompt, so
  // the next 6 is read by the menu.
  const ProgramRun run = this->run("1\n6\n5\n3\n6\n7\n");

  const std::string warning = wrapMessage(
      "Warning: current.txt is damaged at line 3: the amount \"12abc\" is not a number. Only the "
      "transactions before it are shown.\n");
  const std::string holder = screens::holderListing(
      screens::row("1", "01/15/07", "food", "t", "12.5") + screens::row("2", "01/16/07", "fuel", "T", "-40"), "-27.5");
  EXPECT_EQ(run.output,
            screens::session({screens::currentView(screens::row("1", "01/15/07", "food", "t", "12.5") +
                                                       screens::row("2", "01/16/07", "fuel", "T", "-40"),
                                                   "-27.5") +
                                  warning + "No transfer to or from savings is made until current.txt is mended.\n",
                              holder + warning, screens::wifeListing("", "0") + warning,
                              wrapMessage("current.txt is damaged at line 3: the amount \"12abc\" is not a number. No "
                                          "transaction can be added until it is mended.\n"),
                              holder + warning}));
  EXPECT_EQ(run.exitStatus, 1);
  expectLedgers(current, screens::emptyLedger);
}

TEST_F(DamagedLedger, EveryKindOfDamageIsNamedWithItsLineAndRefusesAChange) {
  const struct {
    const char* current;
    const char* problem;
  } cases[] = {
      {"1 01/15/07 food t 12.5\n2 01/16/07 fuel tomwx -40\n", "line 2: the who-code \"tomwx\" is longer than 4 bytes"},
      {"1 01/15/07 food t 12.5\n2 01/16/07 groceries1 t -40\n",
       "line 2: the type \"groceries1\" is longer than 9 bytes"},
      {"1 01/15/07 food t 12.5\nx 01/16/07 fuel t -40\n", "line 2: the number \"x\" is not a whole number"},
      {"1 01/15/07 food t 12.5\n2 01/16/07 fuel t\n", "line 2: the file ends in the middle of a record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    given(c.current, screens::emptyLedger);
    const ProgramRun run = this->run("1\n3\n7\n");
    const std::string damage = "current.txt is damaged at " + std::string(c.problem);
    EXPECT_EQ(
        run.output,
        screens::session({screens::currentView(screens::row("1", "01/15/07", "food", "t", "12.5"), "12.5") +
                              wrapMessage("Warning: " + damage + ". Only the transactions before it are shown.\n") +
                              "No transfer to or from savings is made until current.txt is mended.\n",
                          wrapMessage(damage + ". No transaction can be added until it is mended.\n")}));
    expectLedgers(c.current, screens::emptyLedger);
  }
}

TEST_F(DamagedLedger, BalancingPostsToNeitherFileWhenSavingsIsDamaged) {
  const std::string current = screens::ledgerFile("1 01/15/07 pay t 3150\n");
  const std::string savings = "1 01/02/07 open A 500\n2 01/03/07 Trans A\n";
  given(current, savings);
  const ProgramRun run = this->run("1\n2\n7\n");

  const std::string damage = "savings.txt is damaged at line 2: the file ends in the middle of a record";
  EXPECT_EQ(
      run.output,
      screens::session({screens::currentView(screens::row("1", "01/15/07", "pay", "t", "3150"), "3150") +
                            wrapMessage("No transfer was made: " + damage + ".\n \n"),
                        screens::savingsView(screens::row("1", "01/02/07", "open", "A", "500"), "500") +
                            wrapMessage("Warning: " + damage + ". Only the transactions before it are shown.\n")}));
  EXPECT_EQ(run.exitStatus, 1);
  expectLedgers(current, savings);
}

}  // namespace
