// Where the program clears a console window, through the whole program in the
// test process run as a terminal: a piped run never clears, so only these
// tests see a clear that is missing or out of place.
#include <gtest/gtest.h>

#include <string>

#include "console/program.h"
#include "monthly/month_check.h"
#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/screen_fixture.h"

namespace {

const std::string& clear = clearSequence;

std::string monthReport(int months) {
  return "\nIt has been " + std::to_string(months) + " months before you last opened this application.\n";
}

class ScreenClears : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SKIP_WITHOUT_CLEAR_SEQUENCE();
    asTerminal();
    folder.write("current.txt", screens::ledgerFile("1 01/15/07 pay t 2500\n"));
    folder.write("savings.txt", screens::emptyLedger);
    folder.write("monthtrans.txt", "1 STO A -450\n" + screens::emptyMonthlyList);
    folder.write("datestor.txt", todayStamp());
  }
};

// The banner is cleared away once the loading bar is full; the month report
// stays until the last-opened date is stored; the closing sequence starts on
// a clear screen.
TEST_F(ScreenClears, AStartInTheSameMonthClearsAfterTheBarAfterTheMonthReportAndBeforeTheClosing) {
  const ProgramRun run = this->run("7\n");

  EXPECT_EQ(run.output,
            clear + screens::loading() + clear + monthReport(0) + clear + screens::menu() + clear + screens::closing());
}

// A posting clears before it saves, after it saves, and once more when it
// succeeded: the bytes of the old program, kept as they were.
TEST_F(ScreenClears, AStartThatPostsClearsThreeTimesAfterAddingMonthlyTransactions) {
  folder.write("datestor.txt", "11 10 26");

  const ProgramRun run = this->run("7\n");

  EXPECT_EQ(run.output, clear + screens::loading() + clear + monthReport(2) + "Adding Monthly Transactions \n" + clear +
                            clear + clear + screens::menu() + clear + screens::closing());
}

TEST_F(ScreenClears, EveryScreenBelowTheMenuStartsOnAClearScreen) {
  const std::string pay = screens::row("1", "01/15/07", "pay", "t", "2500");

  const ProgramRun run = this->run("1\n2\n5\n6\n3\nfood t 5\n4\n-450\n7\n");

  EXPECT_EQ(run.output, clear + screens::loading() + clear + monthReport(0) + clear +        //
                            screens::menu() + clear + screens::currentView(pay, "2500") +    //
                            screens::menu() + clear + screens::savingsView("", "0") +        //
                            screens::menu() + clear + screens::wifeListing("", "0") +        //
                            screens::menu() + clear + screens::holderListing(pay, "2500") +  //
                            screens::menu() + clear + screens::addPrompts(2) +               //
                            screens::menu() + clear + screens::amountPrompt + "\n" +         //
                            screens::menu() + clear + screens::closing());
}

TEST_F(ScreenClears, AnInvalidSelectionClearsAfterItsBarBeforeTheClosing) {
  const ProgramRun run = this->run("9\n");

  const std::string invalid = screens::invalidSelection();
  const std::string bar = screens::dashes(51);
  const std::string warning = invalid.substr(0, invalid.find(bar) + bar.size());
  EXPECT_EQ(run.output, clear + screens::loading() + clear + monthReport(0) + clear + screens::menu() + warning +
                            clear + screens::closing());
}

// The pieces on their own, as the start and the menu call them.
TEST_F(ScreenClears, TheClosingSequenceStartsWithAClear) {
  endProgram(console);

  EXPECT_EQ(out.str(), clear + screens::closing());
}

TEST_F(ScreenClears, StoringTheLastOpenedDateClearsTheMonthReportAway) {
  runMonthCheck(console, host);

  EXPECT_EQ(out.str(), monthReport(0) + clear);
}

}  // namespace
