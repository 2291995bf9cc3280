// Every change of files the program makes, walked in the test process on a
// folder in memory: each call of the change (and of the start that follows
// it) fails in turn, once or from then on, and a power cut stops it after
// each step. After a clean start the files are the old ones or the new ones,
// never a mixture, nothing is left over, and what the faulted run said is
// true: a run that told of nothing wrong made its change, and a change that
// was not made was told of. The commands that change files (accounts add,
// accounts monthly add and stop, accounts import --commit, accounts undo)
// are walked as the menu is, run as main runs them, and their exit status
// must be as true as their words: 0 only when the change was made, 1 with
// the reason when it was not. Whatever is left, the record of changes agrees
// with the files. Nothing reaches the real folder the test runs in.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line.h"
#include "console/program.h"
#include "console/subcommands.h"
#include "files/change_history.h"
#include "files/checksum.h"
#include "files/file_steps.h"
#include "files/instance_lock.h"
#include "files/pending_list.h"
#include "ledger/data_files.h"
#include "support/account_screens.h"
#include "support/fault_seam.h"
#include "support/memory_folder.h"
#include "support/program_runner.h"

namespace {

CalendarDate walkToday() { return CalendarDate{2027, 1, 31}; }

const std::string kListLines = "1 STO A -450\n";

FolderFiles household(const std::string& currentLines, const std::string& lastOpened,
                      const std::string& listLines = kListLines) {
  return FolderFiles{{"current.txt", withProgramLineEnds(screens::ledgerFile(currentLines))},
                     {"savings.txt", withProgramLineEnds(screens::ledgerFile("1 01/02/27 gift t 5000\n"))},
                     {"monthtrans.txt", withProgramLineEnds(listLines + screens::emptyMonthlyList)},
                     {"datestor.txt", lastOpened},
                     {"today.txt", lastOpened}};
}

struct WalkRun {
  std::string output;  // a command's standard output, then its standard error
  FolderFiles files;   // the lock file left out
  int status = 0;
};

// What is run: the menu with what is typed, or a command line.
struct Run {
  const char* typed;
  std::vector<std::string_view> arguments;  // none for the menu
};

// The whole program as main runs it, on the folder, its calls through the seam.
WalkRun runOn(MemoryFolder& memory, FaultSeam& seam, const Run& run) {
  Disk disk = accountsDisk();
  disk.calls = &seam.calls();
  Host host{disk, walkToday};
  std::istringstream in(run.typed);
  std::ostringstream out;
  std::ostringstream err;
  std::optional<int> status = answerCommandLine(host, run.arguments, programSubcommands(), out, err);
  if (!status) {
    Console console{in, out};
    status = startProgram(console, host);
  }
  WalkRun result{out.str() + err.str(), memory.files(), *status};
  result.files.erase("accounts.lock");
  return result;
}

// A start that only ends the program: it completes what a change left waiting.
WalkRun cleanStart(MemoryFolder& memory) {
  FaultSeam seam(memory.calls());
  return runOn(memory, seam, Run{"7\n", {}});
}

std::string shown(const FolderFiles& files) {
  std::string text;
  for (const auto& [name, bytes] : files) text += "== " + name + "\n" + bytes;
  return text;
}

struct Change {
  const char* name;
  std::function<FolderFiles()> before;
  Run run;
  bool madeByTheStart;  // a start's change, which the clean start after it makes too
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

// A transfer to savings whose savings rename failed: recorded, left waiting.
FolderFiles transferLeftWaiting() {
  MemoryFolder memory(household("1 01/15/27 pay t 5000\n", "01 15 27"));
  FaultSeam seam(memory.calls());
  seam.beforeStep = [&seam](const StepRecord& step) {
    if (step.step == FileStep::rename && step.target == "savings.txt") seam.failStepNumber(StepKind::change, 1);
  };
  static_cast<void>(runOn(memory, seam, Run{"1\n7\n", {}}));
  FolderFiles files = memory.files();
  files.erase("accounts.lock");
  return files;
}

FolderFiles inJanuary() { return household("1 01/15/27 pay t 2500\n", "01 15 27"); }

// The folder after a run that made its change, recorded for undo.
FolderFiles after(const FolderFiles& before, const Run& run) {
  MemoryFolder memory(before);
  FaultSeam seam(memory.calls());
  static_cast<void>(runOn(memory, seam, run));
  FolderFiles files = memory.files();
  files.erase("accounts.lock");
  return files;
}

// The record of changes agrees with the files: its last change is what
// they hold, so that undo could take it back (or it records none).
void expectRecordAgrees(const FolderFiles& files) {
  MemoryFolder memory(files);
  Disk disk = accountsDisk();
  disk.calls = &memory.calls();
  const FileResult<UndoPlan> plan = planUndo(disk);
  EXPECT_TRUE(plan.done()) << plan.problem().describe() << "\n" << shown(files);
}

FolderFiles twoStandingEntries() {
  return household("1 01/15/27 pay t 2500\n", "01 15 27", "1 rent w -900\n2 salary t 3100\n");
}

// A household with a bank statement and its rules beside it, and a record
// of one row imported before.
FolderFiles withStatement() {
  FolderFiles files = household("1 01/15/27 pay t 2500\n2 01/16/27 food t -3.2\n", "01 15 27");
  files["bank.rules"] = "skip 1\nfields date,description,amount\ntype food\nwho t\n";
  files["bank.csv"] = "Date,Text,Amount\n2027-01-16,Bakery,-3.20\n2027-01-20,Shop,-45.50\n2027-01-18,Late,-7\n";
  const std::string record =
      "accounts imported rows, version 1\n"
      "current row 2027-01-16 -3.20 #1 bakery\tcurrent.txt\t2 01/16/27 food t -3.2\n";
  files["accounts.imported"] = withProgramLineEnds(record + "checksum " + checksumText(checksumOf(record)) + "\n");
  return files;
}

const Change kChanges[] = {
    {"TheAdd", inJanuary, {"3\nfood t -12.5\n7\n", {}}, false},
    {"TheTransferToSavings", [] { return household("1 01/15/27 pay t 5000\n", "01 15 27"); }, {"1\n7\n", {}}, false},
    {"TheTransferFromSavings", [] { return household("1 01/15/27 pay t 1000\n", "01 15 27"); }, {"1\n7\n", {}}, false},
    {"TheMonthlyAdd", inJanuary, {"4\n-35.5\n7\n", {}}, false},
    {"TheStartsPosting", [] { return household("1 01/15/27 pay t 2500\n", "11 15 26"); }, {"7\n", {}}, true},
    {"TheStartsCompletionOfAWaitingChange", transferLeftWaiting, {"7\n", {}}, true},
    {"TheAddCommand", inJanuary, {"", {"add", "food", "t", "-12.5"}}, false},
    {"TheAddCommandOnSavings",
     inJanuary,
     {"", {"add", "--savings", "--date", "2027-01-20", "Interest", "A", "3.25"}},
     false},
    {"TheAddCommandAfterAWaitingChange", transferLeftWaiting, {"", {"add", "food", "w", "-7"}}, false},
    // The command posts nothing: the months it leaves are the next start's.
    {"TheAddCommandWhileMonthsWait",
     [] { return household("1 01/15/27 pay t 2500\n", "11 15 26"); },
     {"", {"add", "food", "t", "-3"}},
     false},
    {"TheMonthlyAddCommand", twoStandingEntries, {"", {"monthly", "add", "gym", "w", "-35.5"}}, false},
    {"TheMonthlyStopCommand", twoStandingEntries, {"", {"monthly", "stop", "1"}}, false},
    {"TheUndoOfAnAdd",
     [] {
       return after(inJanuary(), {"", {"add", "food", "t", "-12.5"}});
     },
     {"", {"undo", "--yes"}},
     false},
    {"TheUndoOfATransfer",
     [] {
       return after(household("1 01/15/27 pay t 5000\n", "01 15 27"), {"1\n7\n", {}});
     },
     {"", {"undo", "--yes"}},
     false},
    {"TheUndoOfAMonthlyStop",
     [] {
       return after(twoStandingEntries(), {"", {"monthly", "stop", "1"}});
     },
     {"", {"undo", "--yes"}},
     false},
    {"TheImportCommand", withStatement, {"", {"import", "bank.csv", "--rules", "bank.rules", "--commit"}}, false},
    {"TheImportCommandIntoSavingsWithoutARecord",
     [] {
       FolderFiles files = withStatement();
       files.erase("accounts.imported");
       files["bank.rules"] = "skip 1\nfields date,description,amount\naccount savings\ntype Interest\nwho A\n";
       return files;
     },
     {"", {"import", "bank.csv", "--rules", "bank.rules", "--commit"}},
     false},
};

class ChangeWalk : public ::testing::TestWithParam<Change> {
 protected:
  void SetUp() override {
    previousFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const Change& change = GetParam();
    before_ = change.before();
    MemoryFolder untouched(before_);
    old_ = cleanStart(untouched).files;
    MemoryFolder memory(before_);
    FaultSeam seam(memory.calls());
    for (StepKind kind : kKinds) seam.failStepNumber(kind, 0);
    made_ = runOn(memory, seam, change.run);
    for (StepKind kind : kKinds) counts_.push_back(seam.recordedSteps(kind).size());
    made_.files = cleanStart(memory).files;
    ASSERT_NE(shown(made_.files), shown(change.madeByTheStart ? before_ : old_));
  }

  void TearDown() override {
    // Every call went to the folder in memory: none reached the real one.
    EXPECT_EQ(folder.listing(), "");
    std::filesystem::current_path(previousFolder_);
  }

  // The files after the faulted run and a clean start, and what that run said.
  void expectWholeAndTold(const WalkRun& faulted, const FolderFiles& after) {
    expectRecordAgrees(after);
    if (GetParam().madeByTheStart) {
      EXPECT_EQ(shown(after), shown(made_.files)) << faulted.output;
      return;
    }
    const bool made = after == made_.files;
    EXPECT_TRUE(made || after == old_) << shown(after) << faulted.output;
    // Nothing said of a failure, the change is made; not made, it was said.
    if (faulted.output == made_.output) {
      EXPECT_TRUE(made) << faulted.output;
    }
    if (!made) {
      EXPECT_NE(faulted.output, made_.output);
    }
    if (!GetParam().run.arguments.empty()) expectStatusTrue(faulted, made);
  }

  // A command's exit status: 0 only when it made its change and left
  // nothing waiting, 1 with the reason when it did not; a change left
  // waiting for the next start was told of as waiting in the list, unless
  // the command was kept from the folder by its lock before it could look.
  void expectStatusTrue(const WalkRun& faulted, bool made) const {
    const bool leftWaiting = faulted.files.contains(pendingReplacementsPath);
    if (faulted.status == 0) {
      EXPECT_TRUE(made && !leftWaiting) << faulted.output;
      return;
    }
    EXPECT_EQ(faulted.status, 1) << faulted.output;
    // The reason, in a line of the command's own.
    const std::string named = "accounts " + std::string(GetParam().run.arguments.front()) + ": ";
    EXPECT_NE(faulted.output.find(named), std::string::npos) << faulted.output;
    const bool keptOutByTheLock = faulted.output.find(instanceLockPath) != std::string::npos;
    if (made || (leftWaiting && !keptOutByTheLock)) {
      EXPECT_NE(faulted.output.find(pendingReplacementsPath), std::string::npos) << faulted.output;
    }
  }

  void walk(StepKind kind, bool onwards) {
    const std::size_t count = counts_[static_cast<std::size_t>(kind)];
    for (std::size_t failing = 1; failing <= count; ++failing) {
      SCOPED_TRACE("call " + std::to_string(failing) + " of " + std::to_string(count) + (onwards ? " onwards" : ""));
      MemoryFolder memory(before_);
      FaultSeam seam(memory.calls());
      if (onwards)
        seam.failStepsFrom(kind, static_cast<int>(failing));
      else
        seam.failStepNumber(kind, static_cast<int>(failing));
      const WalkRun faulted = runOn(memory, seam, GetParam().run);
      expectWholeAndTold(faulted, cleanStart(memory).files);
    }
  }

  static constexpr StepKind kKinds[] = {StepKind::change, StepKind::read, StepKind::other};
  TempFolder folder;
  FolderFiles before_;
  FolderFiles old_;
  WalkRun made_;
  std::vector<std::size_t> counts_;

 private:
  std::filesystem::path previousFolder_;
};

TEST_P(ChangeWalk, EachChangeCallFailingLeavesTheOldFilesOrTheNew) {
  walk(StepKind::change, false);
  walk(StepKind::change, true);
}

TEST_P(ChangeWalk, EachReadCallFailingLeavesTheOldFilesOrTheNew) {
  walk(StepKind::read, false);
  walk(StepKind::read, true);
}

TEST_P(ChangeWalk, EachOtherCallFailingLeavesTheOldFilesOrTheNew) {
  walk(StepKind::other, false);
  walk(StepKind::other, true);
}

TEST_P(ChangeWalk, APowerCutAfterAnyStepLeavesTheOldFilesOrTheNew) {
  if (renamesAreWrittenThrough)
    GTEST_SKIP() << "Windows makes each rename durable as it is made (write-through), not by folder flushes";
  MemoryFolder memory(before_);
  FaultSeam seam(memory.calls());
  std::vector<std::vector<FolderFiles>> cuts;
  seam.beforeStep = [&](const StepRecord& step) {
    if (kindOf(step.step) == StepKind::change) cuts.push_back(memory.powerCutStates());
  };
  static_cast<void>(runOn(memory, seam, GetParam().run));
  cuts.push_back(memory.powerCutStates());
  ASSERT_GT(cuts.size(), 1u);
  for (std::size_t step = 0; step < cuts.size(); ++step) {
    for (const FolderFiles& state : cuts[step]) {
      SCOPED_TRACE("cut after step " + std::to_string(step) + "\n" + shown(state));
      MemoryFolder cut(state);
      const FolderFiles after = cleanStart(cut).files;
      EXPECT_TRUE(after == made_.files || after == old_) << shown(after);
      expectRecordAgrees(after);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangeWalk, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

}  // namespace
