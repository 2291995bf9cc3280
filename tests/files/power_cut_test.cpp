// A power cut can stop a change after any of its steps, and can take away
// what the disk had not been told to keep: data written after a file's last
// flush may be lost or torn, a folder entry made after the folder's last
// flush may be lost. Every state a cut could leave under that model
// (support/memory_folder.h), after each step of a transfer and of a posting
// on a folder in memory, is built and started on: both files are old or both
// new, and nothing is left over.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "balancing/balance_accounts.h"
#include "files/file_replace.h"
#include "files/file_steps.h"
#include "ledger/data_files.h"
#include "ledger/date_stamp.h"
#include "ledger/transaction_ledger.h"
#include "monthly/monthly_posting.h"
#include "support/fault_seam.h"
#include "support/memory_folder.h"

namespace {

class PowerCut : public ::testing::Test {
 protected:
  void SetUp() override {
    if (renamesAreWrittenThrough)
      GTEST_SKIP() << "Windows makes each rename durable as it is made (write-through), not by folder flushes";
  }

  // Runs the change, then starts on every state a cut could leave: the two
  // changed files are both as before or both as after, and nothing else is there.
  void expectEveryCutWholeOrNothing(const std::map<std::string, std::string>& before,
                                    const std::function<void()>& change, const std::string& first,
                                    const std::string& second) {
    MemoryFolder memory(before);
    FaultSeam seam(memory.calls());
    host.disk.calls = &seam.calls();
    std::vector<std::vector<FolderFiles>> cuts;
    std::size_t steps = 0;
    seam.beforeStep = [&](const StepRecord& step) {
      if (kindOf(step.step) != StepKind::change) return;
      ++steps;
      cuts.push_back(memory.powerCutStates());
    };
    change();
    cuts.push_back(memory.powerCutStates());
    const FolderFiles after = memory.files();
    const std::string firstAfter = after.at(first), secondAfter = after.at(second);
    ASSERT_NE(firstAfter, before.at(first));
    ASSERT_NE(secondAfter, before.at(second));
    std::string names;
    for (const auto& entry : before) names += entry.first + "\n";

    int states = 0;
    for (std::size_t count = 0; count < cuts.size(); ++count) {
      for (const FolderFiles& state : cuts[count]) {
        SCOPED_TRACE("cut after step " + std::to_string(count) + " of " + std::to_string(steps) + ", state " +
                     std::to_string(++states));
        MemoryFolder cut(state);
        Disk disk = accountsDisk();
        disk.calls = &cut.calls();
        EXPECT_EQ(finishPendingReplacements(disk).asOptional(), std::nullopt);
        const FolderFiles left = cut.files();
        const bool old = left.at(first) == before.at(first) && left.at(second) == before.at(second);
        const bool made = left.at(first) == firstAfter && left.at(second) == secondAfter;
        EXPECT_TRUE(old || made) << first << ":\n" << left.at(first) << second << ":\n" << left.at(second);
        std::string listing;
        for (const auto& entry : left) listing += entry.first + "\n";
        // The record of changes holds the change exactly when the files do.
        EXPECT_EQ(listing, made ? changeHistoryPath + "\n" + names : names);
        if (made) {
          EXPECT_EQ(left.at(changeHistoryPath), after.at(changeHistoryPath));
        }
      }
    }
    EXPECT_GT(states, static_cast<int>(steps));
  }

  Host host = accountsHost();
};

TEST_F(PowerCut, ATransferIsInBothLedgersOrInNeither) {
  const std::map<std::string, std::string> before{
      {"current.txt", "1 01/15/07 Pay t 5000\n0 00/00/00 none n 0  \n"},
      {"savings.txt", "1 01/15/07 Trans A 700\n0 00/00/00 none n 0  \n"},
  };
  expectEveryCutWholeOrNothing(
      before,
      [this] {
        const LedgerLoad current = loadLedger(host.disk, "current.txt");
        std::istringstream in;
        std::ostringstream out;
        Console console{in, out};
        balanceAccounts(console, host, ShownLedger(current.records), ledgerTotal(current.records));
      },
      "current.txt", "savings.txt");
}

TEST_F(PowerCut, MonthsArePostedWithTheirStampOrNotAtAll) {
  const std::map<std::string, std::string> before{
      {"current.txt", "1 01/15/07 Pay t 5000\n0 00/00/00 none n 0  \n"},
      {"datestor.txt", "01 15 07"},
      {"monthtrans.txt", "1 STO A -450\n0 none n 0  \n"},
  };
  expectEveryCutWholeOrNothing(
      before,
      [this] {
        ASSERT_EQ(postMonthlyToCurrent(host.disk, 2, CalendarDate{2007, 3, 20}).asOptional(), std::nullopt);
      },
      "current.txt", "datestor.txt");
}

}  // namespace
