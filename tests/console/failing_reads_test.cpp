// Failing is not missing, screen by screen: every reading step of every
// screen is failed in turn, in-process, and the screen must name the file
// and the system's reason, show no empty account in its place, and change
// no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "console/account_views.h"
#include "console/add_monthly_transaction.h"
#include "console/add_transaction.h"
#include "files/system_message.h"
#include "ledger/transaction_ledger.h"
#include "support/account_screens.h"
#include "support/fault_seam.h"
#include "support/screen_fixture.h"
#include "terminal/message.h"

namespace {

const std::string kCurrent = screens::ledgerFile("1 01/15/27 pay t 1500\n2 01/20/27 food w -25\n");
const std::string kSavings = screens::ledgerFile("1 01/02/27 gift t 5000\n");
const std::string kList = "1 STO A -450\n" + screens::emptyMonthlyList;
const std::string kReason = failedStepReason();

std::string unread(const std::string& file) { return file + " could not be read: " + kReason; }

struct ReadingScreen {
  const char* name;
  void (*show)(Console&, Host&);
  const char* typed;
  // What the screen shows when the file named could not be read, the first
  // time or `again` (a change reads its files once more for the record of
  // changes).
  std::string (*shownWhenUnread)(const std::string& file, bool again);
};

const ReadingScreen kScreens[] = {
    {"the current-account view and its transfer", viewCurrentAccount, "",
     [](const std::string& file, bool again) -> std::string {
       if (file == "current.txt" && !again)
         return "Current Account: \n" + unread(file) + ".\nNo transfer to or from savings was made.\n";
       return screens::currentView(screens::rowsOf("1 01/15/27 pay t 1500\n2 01/20/27 food w -25\n"), "1475") +
              "No transfer was made: " + unread(file) + ".\n \n";
     }},
    {"the savings-account view", viewSavingsAccount, "",
     [](const std::string& file, bool) -> std::string { return "Savings Account: \n" + unread(file) + ".\n"; }},
    {"the account holder's listing",
     [](Console& console, Host& host) { listPersonTransactions(console, host, Person::accountHolder); }, "",
     [](const std::string& file, bool) -> std::string {
       return "Tobrins Transactions in the Current Account: \n" + unread(file) + ".\n";
     }},
    {"the wife's listing", [](Console& console, Host& host) { listPersonTransactions(console, host, Person::wife); },
     "",
     [](const std::string& file, bool) -> std::string {
       return "The Wife's Transactions in the Current Account: \n" + unread(file) + ".\n";
     }},
    {"adding a transaction", addTransaction, "bus t -5\n", nullptr},
    {"adding a monthly transaction", addMonthlyTransaction, "-5\n", nullptr},
};

class FailingRead : public ScreenTest {
 protected:
  void writeHousehold() {
    folder.write("current.txt", withProgramLineEnds(kCurrent));
    folder.write("savings.txt", withProgramLineEnds(kSavings));
    folder.write("monthtrans.txt", withProgramLineEnds(kList));
    std::filesystem::remove(folder.path() / "accounts.history");
  }

  void expectHouseholdUnchanged() {
    EXPECT_EQ(folder.read("current.txt"), withProgramLineEnds(kCurrent));
    EXPECT_EQ(folder.read("savings.txt"), withProgramLineEnds(kSavings));
    EXPECT_EQ(folder.read("monthtrans.txt"), withProgramLineEnds(kList));
    EXPECT_EQ(folder.listing(), "current.txt\nmonthtrans.txt\nsavings.txt\n");
  }

  // Runs the screen afresh, failing the given reading step (0: none).
  std::string show(const ReadingScreen& screen, int failing) {
    writeHousehold();
    out.str("");
    type(screen.typed);
    seam.failStepNumber(StepKind::read, failing);
    screen.show(console, host);
    return out.str();
  }
};

TEST_F(FailingRead, AtAnyStepOfAnyScreenIsReportedAndChangesNothing) {
  for (const ReadingScreen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    show(screen, 0);
    const std::vector<StepRecord> steps = seam.recordedSteps(StepKind::read);
    ASSERT_FALSE(steps.empty());
    for (std::size_t failing = 1; failing <= steps.size(); ++failing) {
      const StepRecord& step = steps[failing - 1];
      SCOPED_TRACE(stepName(step.step) + " of " + step.path + ", step " + std::to_string(failing));

      const std::string shown = show(screen, static_cast<int>(failing));

      seam.resetSteps();
      if (screen.shownWhenUnread != nullptr) {
        // Each reading of a file starts with a look at it.
        const auto looks = std::count_if(
            steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(failing),
            [&](const StepRecord& earlier) { return earlier.path == step.path && earlier.step == steps.front().step; });
        const bool again = looks >= 2;
        EXPECT_EQ(shown, screen.shownWhenUnread(step.path, again));
      } else {
        EXPECT_NE(shown.find(unread(step.path)), std::string::npos) << shown;
        // Refused at once ("can be added until") or after the answers ("was not added").
        // The message may be wrapped onto a second line.
        EXPECT_TRUE(shown.find(" added") != std::string::npos || shown.find("\nadded") != std::string::npos) << shown;
      }
      expectHouseholdUnchanged();
    }
  }
}

// The walk above reaches a read that fails after the first piece: a
// ledger longer than one piece is read in several.
TEST_F(FailingRead, PartWayThroughALongLedgerIsNotItsEnd) {
  std::string lines;
  for (int i = 1; i <= 20000; ++i) lines += std::to_string(i) + " 01/15/27 pay t 0.1\n";
  folder.write("current.txt", screens::ledgerFile(lines));
  seam.failStepNumber(StepKind::read, 0);
  ASSERT_FALSE(loadLedger(host.disk, "current.txt").problem);
  int reads = 0;
  for (const StepRecord& step : seam.recordedSteps(StepKind::read)) reads += step.step == FileStep::read ? 1 : 0;
  ASSERT_GE(reads, 3);

  // The look, the opening, the status and the first read pass; the second read fails.
  seam.failStepNumber(StepKind::read, 5);
  const LedgerLoad load = loadLedger(host.disk, "current.txt");
  ASSERT_TRUE(load.problem);
  EXPECT_EQ(load.problem->describe(), unread("current.txt"));
  EXPECT_TRUE(load.records.empty());
}

#ifndef _WIN32
// A status that cannot be read is not a missing file: a current.txt that is
// a link to itself is reported, never shown as an empty account.
TEST_F(FailingRead, ALinkToItselfIsNotAnEmptyAccount) {
  writeHousehold();
  std::filesystem::remove("current.txt");
  std::filesystem::create_symlink("current.txt", "current.txt");
  const std::string loop = std::generic_category().message(ELOOP);

  viewCurrentAccount(console, host);
  listPersonTransactions(console, host, Person::wife);
  type("bus t -5\n");
  addTransaction(console, host);

  EXPECT_EQ(out.str(), "Current Account: \ncurrent.txt could not be read: " + loop +
                           ".\nNo transfer to or from savings was made.\n"
                           "The Wife's Transactions in the Current Account: \ncurrent.txt could not be read: " +
                           loop + ".\n" +
                           wrapMessage("current.txt could not be read: " + loop +
                                       ". No transaction can be added until it is mended.\n"));
  EXPECT_TRUE(std::filesystem::is_symlink("current.txt"));
  EXPECT_EQ(folder.read("savings.txt"), withProgramLineEnds(kSavings));
}
#endif

// The screens show the exact total, the one the balancing goes by: 1e8 + 4
// - 9.9997e7 is 3004, and 100 moves to savings. Summed in single precision
// in file order it would be 3000, and nothing would move.
TEST_F(FailingRead, TotalsAreExactEverywhere) {
  const std::string lines = "1 01/15/27 pay t 1e+008\n2 01/15/27 pay t 4\n3 01/15/27 pay t -9.9997e+007\n";
  folder.write("current.txt", withProgramLineEnds(screens::ledgerFile(lines)));
  folder.write("savings.txt", withProgramLineEnds(kSavings));

  viewCurrentAccount(console, host);
  listPersonTransactions(console, host, Person::accountHolder);

  EXPECT_EQ(out.str(), screens::currentView(screens::rowsOf(lines), "3004") + screens::transferredTo(100) +
                           screens::holderListing(screens::rowsOf(lines), "3004"));
  EXPECT_EQ(folder.read("current.txt"),
            withProgramLineEnds(screens::ledgerFile(lines + "4 " + ScreenTest::todayText() + " Trans A -100\n")));
  EXPECT_EQ(folder.read("savings.txt"),
            withProgramLineEnds(screens::withLine(kSavings, "2 " + ScreenTest::todayText() + " Trans A 100\n")));
}

}  // namespace
