// A transfer rewrites both ledgers as one change. Each step of it is made to
// fail in turn: afterwards (and after the next start's finish, where the
// change was recorded) both ledgers are old or both new, the money adds up,
// and the message says what happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "balancing/balance_accounts.h"
#include "files/file_replace.h"
#include "files/file_steps.h"
#include "files/system_message.h"
#include "ledger/transaction_ledger.h"
#include "support/fault_seam.h"
#include "support/program_runner.h"
#include "support/replace_whole_files.h"
#include "terminal/message.h"

namespace fs = std::filesystem;

namespace {

const std::string currentBefore = "1 01/15/07 Pay t 5000\n0 00/00/00 none n 0  \n";
const std::string savingsBefore = "1 01/15/07 Trans A 700\n0 00/00/00 none n 0  \n";
const std::string transferMade =
    "2000 has been transfered to your savings account, select 1 again to see the update \n \n";

// Works inside a fresh folder, as the program does in its own.
class TransferFailure : public ::testing::Test {
 protected:
  void SetUp() override { fs::current_path(folder.path()); }
  void TearDown() override { fs::current_path(startFolder); }
  void writeLedgers() const {
    for (const char* name : {"current.txt", "savings.txt", "accounts.pending", "current.txt.new", "savings.txt.new"})
      fs::remove(folder.path() / name);
    folder.write("current.txt", currentBefore);
    folder.write("savings.txt", savingsBefore);
  }
  // Shows the current account's total of 5000, which moves 2000 to savings.
  std::string balance() {
    const LedgerLoad current = loadLedger(host.disk, "current.txt");
    EXPECT_FALSE(current.problem);
    std::istringstream in;
    std::ostringstream out;
    Console console{in, out};
    balanceAccounts(console, host, ShownLedger(current.records), ledgerTotal(current.records));
    return out.str();
  }
  std::string money() {
    ExactDecimal both = ledgerTotal(loadLedger(host.disk, "current.txt").records);
    both += ledgerTotal(loadLedger(host.disk, "savings.txt").records);
    return both.amountText();
  }
  fs::path startFolder = fs::current_path();
  TempFolder folder;
  FaultSeam seam;
  Host host = hostThrough(seam);
};

std::string stepText(const StepRecord& step) {
  return stepName(step.step) + " " + step.path + (step.target.empty() ? "" : " -> " + step.target);
}

std::string withoutNew(const std::string& path) {
  return path.ends_with(".new") ? path.substr(0, path.size() - 4) : path;
}

// What the screen must say when the given step failed: before the list of
// renames is on disk and its folder flushed nothing was done; a data file's rename fails after it,
// so the transfer is recorded; anything later failing changes nothing. The
// steps end with the failed one.
std::string expectedMessage(std::span<const StepRecord> steps) {
  const std::string reason = failedStepReason();
  const StepRecord& failed = steps.back();
  const std::string saved = withoutNew(failed.path);
  const bool dataRenamed = std::count_if(steps.begin(), steps.end() - 1, [](const StepRecord& step) {
                             return step.step == FileStep::rename && step.target != "accounts.pending";
                           }) > 0;
  if (failed.step == FileStep::create)
    return wrapMessage("No transfer was made: " + failed.path + " could not be created: " + reason + ".\n \n");
  if (failed.step == FileStep::write || failed.step == FileStep::flush)
    return wrapMessage("No transfer was made: " + saved + " could not be saved: " + reason + ".\n \n");
  if (failed.step == FileStep::rename && failed.target == "accounts.pending")
    return wrapMessage("No transfer was made: accounts.pending could not be saved: " + reason + ".\n \n");
  if (failed.step == FileStep::rename)
    return wrapMessage("The transfer is recorded and will be completed at the next start: " + failed.target +
                       " could not be replaced yet: " + reason + ".\n \n");
  if (failed.step == FileStep::remove && failed.path == "accounts.pending")
    return wrapMessage(
        "The transfer is recorded and will be completed at the next start: accounts.pending could "
        "not be removed: " +
        reason + ".\n \n");
  if (failed.step == FileStep::folderFlush && !dataRenamed)
    return wrapMessage("No transfer was made: accounts.pending could not be saved: " + reason + ".\n \n");
  return transferMade;
}

TEST_F(TransferFailure, EveryStepThatFailsLeavesBothLedgersOldOrBothNewAndSaysWhich) {
  writeLedgers();
  seam.failStepNumber(StepKind::change, 0);
  ASSERT_EQ(balance(), transferMade);
  const std::vector<StepRecord> allSteps = seam.recordedSteps(StepKind::change);
  const std::string currentAfter = folder.read("current.txt");
  const std::string savingsAfter = folder.read("savings.txt");
  ASSERT_NE(currentAfter, currentBefore);
  ASSERT_NE(savingsAfter, savingsBefore);

  bool sawNothingDone = false, sawRecorded = false;
  for (std::size_t number = 1; number <= allSteps.size(); ++number) {
    SCOPED_TRACE(stepText(allSteps[number - 1]) + " (step " + std::to_string(number) + ")");
    writeLedgers();
    seam.failStepNumber(StepKind::change, static_cast<int>(number));
    const std::string message = balance();
    const std::vector<StepRecord> steps = seam.recordedSteps(StepKind::change);
    seam.resetSteps();
    ASSERT_GE(steps.size(), number);
    EXPECT_EQ(message, expectedMessage(std::span(steps).first(number)));

    if (message.starts_with("No transfer")) {
      sawNothingDone = true;
      EXPECT_EQ(money(), "5700");
      EXPECT_EQ(folder.read("current.txt"), currentBefore);
      EXPECT_EQ(folder.read("savings.txt"), savingsBefore);
      EXPECT_EQ(folder.listing(), "accounts.history\ncurrent.txt\nsavings.txt\n");
      continue;
    }
    if (message.starts_with("The transfer is recorded")) {
      sawRecorded = true;
      EXPECT_TRUE(folder.has("accounts.pending"));
    }
    // The next start finishes what was recorded, or clears a list left after the last rename.
    EXPECT_EQ(finishPendingReplacements(host.disk).asOptional(), std::nullopt);
    EXPECT_EQ(money(), "5700");
    EXPECT_EQ(folder.read("current.txt"), currentAfter);
    EXPECT_EQ(folder.read("savings.txt"), savingsAfter);
    EXPECT_EQ(folder.listing(), "accounts.history\ncurrent.txt\nsavings.txt\n");
  }
  EXPECT_TRUE(sawNothingDone);
  EXPECT_TRUE(sawRecorded);
}

// Kills cannot show a missing flush, and reach the gap between two renames
// only by luck: the order of the steps is checked instead. The folder is
// flushed after the new files are created and before the list is put in
// place (else a power cut could keep the list and lose a new file), after
// the list and after each rename.
TEST_F(TransferFailure, EachNewFileIsFlushedBeforeItsRenameAndBothAreListedBeforeTheFirst) {
  writeLedgers();
  seam.failStepNumber(StepKind::change, 0);
  ASSERT_EQ(balance(), transferMade);
  const std::vector<StepRecord>& steps = seam.recordedSteps(StepKind::change);
  const auto indexOf = [&](FileStep operation, const std::string& path) {
    const auto found = std::find_if(steps.begin(), steps.end(), [&](const StepRecord& step) {
      return step.step == operation && step.path == path;
    });
    EXPECT_NE(found, steps.end()) << stepName(operation) << " " << path;
    return found - steps.begin();
  };
  const auto listRenamed = indexOf(FileStep::rename, "accounts.pending.new");
  EXPECT_LT(indexOf(FileStep::flush, "accounts.pending.new"), listRenamed);
  // Where renames are not written through, the new files' creation is made
  // durable before the list, and each rename before the next step.
  if (!renamesAreWrittenThrough) {
    const auto lastCreated =
        std::max(indexOf(FileStep::create, "current.txt.new"), indexOf(FileStep::create, "savings.txt.new"));
    const auto folderFlushed = std::find_if(steps.begin() + lastCreated, steps.begin() + listRenamed,
                                            [](const StepRecord& step) { return step.step == FileStep::folderFlush; });
    EXPECT_NE(folderFlushed, steps.begin() + listRenamed) << "no folder flush between the new files and the list";
    ASSERT_LT(listRenamed + 1, static_cast<std::ptrdiff_t>(steps.size()));
    EXPECT_EQ(steps[listRenamed + 1].step, FileStep::folderFlush);
  }
  for (const std::string name : {"current.txt", "savings.txt"}) {
    SCOPED_TRACE(name);
    const auto flushed = indexOf(FileStep::flush, name + ".new");
    const auto renamed = indexOf(FileStep::rename, name + ".new");
    EXPECT_LT(flushed, listRenamed);
    EXPECT_LT(listRenamed, renamed);
    EXPECT_EQ(steps[renamed].target, name);
    if (!renamesAreWrittenThrough) {
      ASSERT_LT(renamed + 1, static_cast<std::ptrdiff_t>(steps.size()));
      EXPECT_EQ(steps[renamed + 1].step, FileStep::folderFlush);
    }
  }
  EXPECT_GT(indexOf(FileStep::remove, "accounts.pending"), indexOf(FileStep::rename, "savings.txt.new"));
}

// After a recorded transfer whose savings rename failed, savings.txt.new
// waits: savings.txt and any other change of several files are refused,
// other files change as usual, and the finish lets everything go on.
// The waiting list's rules for single files, on a disk that keeps no record
// of changes: with one, every change of a ledger or the list is a group.
TEST_F(TransferFailure, WhileAChangeWaitsItsFileAndOtherGroupsAreRefused) {
  host.disk.changeHistoryName.clear();
  writeLedgers();
  seam.failStepNumber(StepKind::change, 0);
  balance();
  const auto& steps = seam.recordedSteps(StepKind::change);
  const auto savingsRename = std::find_if(steps.begin(), steps.end(), [](const StepRecord& step) {
    return step.step == FileStep::rename && step.target == "savings.txt";
  });
  ASSERT_NE(savingsRename, steps.end());
  const int failing = static_cast<int>(savingsRename - steps.begin()) + 1;
  writeLedgers();
  seam.failStepNumber(StepKind::change, failing);
  EXPECT_EQ(balance().substr(0, 24), "The transfer is recorded");
  seam.resetSteps();
  const std::string savingsWaiting = folder.read("savings.txt.new");

  const auto single = replaceFile(host.disk, "savings.txt", "changed\n").asOptional();
  ASSERT_TRUE(single);
  EXPECT_FALSE(single->recorded);
  EXPECT_EQ(single->describe(),
            "savings.txt is not changed: an earlier change to it waits to be completed at the next start");
  const FileReplacement pair[] = {{"current.txt", "a\n"}, {"monthtrans.txt", "b\n"}};
  const auto group = replaceFiles(host.disk, pair).asOptional();
  ASSERT_TRUE(group);
  EXPECT_FALSE(group->recorded);
  EXPECT_EQ(group->describe(), "accounts.pending holds an earlier change that waits to be completed at the next start");
  EXPECT_EQ(replaceFile(host.disk, "monthtrans.txt", "0 none n 0  \n").asOptional(), std::nullopt);
  EXPECT_EQ(folder.read("savings.txt"), savingsBefore);
  EXPECT_EQ(folder.read("savings.txt.new"), savingsWaiting);
  EXPECT_TRUE(folder.has("accounts.pending"));

  // current.txt's part is done: it is taken off the list before current.txt
  // changes again, so an add cut short (its new file left empty) is never
  // taken for the waiting change.
  const std::string currentAdded = "1 01/15/07 Pay t 5000\n2 01/16/07 bus w -10\n0 00/00/00 none n 0  \n";
  const std::string currentTransferred = folder.read("current.txt");
  EXPECT_EQ(replaceFile(host.disk, "current.txt", currentAdded).asOptional(), std::nullopt);
  EXPECT_EQ(folder.read("accounts.pending").find("current.txt"), std::string::npos);
  folder.write("current.txt.new", "");
  EXPECT_EQ(finishPendingReplacements(host.disk).asOptional(), std::nullopt);
  EXPECT_EQ(withoutProgramLineEnds(folder.read("current.txt")), currentAdded);
  EXPECT_EQ(folder.read("savings.txt"), savingsWaiting);
  EXPECT_EQ(folder.listing(), "current.txt\nmonthtrans.txt\nsavings.txt\n");
  folder.write("current.txt", currentTransferred);
  EXPECT_EQ(money(), "5700");
  EXPECT_EQ(replaceFiles(host.disk, pair).asOptional(), std::nullopt);
  EXPECT_EQ(folder.listing(), "current.txt\nmonthtrans.txt\nsavings.txt\n");
}

}  // namespace
