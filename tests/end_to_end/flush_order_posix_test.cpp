// The flushes of a transfer as the system sees them, under strace: each new
// file is flushed before its rename, the folder after the new files are
// created and before the list of waiting renames is put in place, and the
// folder after each rename. The in-process seam shows the same order only
// for the steps routed through it; this sees the calls themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "support/syscall_trace.h"

namespace {

const FixedDate kToday{2027, 3, 15};

// One step of the transfer on the disk, from the calls strace saw.
struct Step {
  enum Kind { created, flushed, renamed, removed } kind;
  std::string name;  // for a rename, the name it gets; "." is the folder
  std::string from;  // for a rename, the name it had
};

// The descriptor a call such as fsync(4) or close(4) works on.
std::string descriptorOf(const syscalls::Call& call) {
  const std::size_t open = call.line.find('(');
  return call.line.substr(open + 1, call.line.find(')', open) - open - 1);
}

// The steps of a log: descriptors are followed from their open to their
// close, so that an fsync names the file or folder it flushed.
std::vector<Step> stepsOf(const std::vector<syscalls::Call>& calls) {
  std::map<std::string, std::string> opened;
  std::vector<Step> steps;
  for (const auto& call : calls) {
    const std::string result = syscalls::resultOf(call);
    const std::vector<std::string> names = syscalls::quotedIn(call.line);
    if (call.name == "openat" && !names.empty() && !result.starts_with("-")) {
      opened[result] = names[0];
      if (call.line.find("O_CREAT") != std::string::npos) steps.push_back({Step::created, names[0], {}});
    } else if (result != "0") {
      continue;
    } else if (call.name == "fsync" || call.name == "fdatasync") {
      steps.push_back({Step::flushed, opened[descriptorOf(call)], {}});
    } else if (call.name == "close") {
      opened.erase(descriptorOf(call));
    } else if (call.name.starts_with("rename") && names.size() >= 2) {
      steps.push_back({Step::renamed, names[1], names[0]});
    } else if (call.name.starts_with("unlink") && !names.empty()) {
      steps.push_back({Step::removed, names[0], {}});
    }
  }
  return steps;
}

class FlushOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto reason = syscalls::straceUnavailable()) GTEST_SKIP() << *reason;
    if (const auto reason = fixedDateUnavailable()) GTEST_SKIP() << *reason;
    ASSERT_TRUE(syscalls::straceInstalled()) << "this test needs strace: install it (Debian: strace)";
  }

  // The steps of one transfer of 200 to savings, from the creation of its first new file on.
  std::vector<Step> transferSteps() {
    folder.write("current.txt", screens::ledgerFile("1 01/15/07 pay t 3150\n"));
    folder.write("savings.txt", screens::ledgerFile("1 01/02/07 open A 500\n"));
    folder.write("monthtrans.txt", screens::emptyMonthlyList);
    ProgramStart start;
    start.input = "1\n7\n";
    start.date = kToday;
    const std::vector<std::string> names = {".",
                                            "current.txt",
                                            "savings.txt",
                                            "current.txt.new",
                                            "savings.txt.new",
                                            "accounts.pending",
                                            "accounts.pending.new"};
    start.wrapper = syscalls::straceCommand(folder.path(), names, logs.path() / "log", {});
    RunningProgram program(folder.path(), start);
    const ProgramRun run = program.wait();
    EXPECT_NE(run.output.find(screens::transferredTo(200)), std::string::npos) << run.output;
    std::vector<Step> steps = stepsOf(syscalls::callsInLog(logs.read("log")));
    const auto first = std::find_if(steps.begin(), steps.end(), [](const Step& step) {
      return step.kind == Step::created && (step.name == "current.txt.new" || step.name == "savings.txt.new");
    });
    return {first, steps.end()};
  }

  TempFolder folder;
  TempFolder logs;
};

bool isFolderFlush(const Step& step) { return step.kind == Step::flushed && step.name == "."; }

// Where the list of waiting renames is put in place: renamed onto its name, or created there.
std::size_t listInPlace(const std::vector<Step>& steps) {
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i].kind == Step::renamed && steps[i].name == "accounts.pending") return i;
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i].kind == Step::created && steps[i].name == "accounts.pending") return i;
  return steps.size();
}

TEST_F(FlushOrder, ATransferFlushesEachNewFileBeforeItsRenameAndTheFolderAroundTheListAndAfterEachRename) {
  const std::vector<Step> steps = transferSteps();
  const std::size_t list = listInPlace(steps);
  ASSERT_LT(list, steps.size()) << "the transfer put no list of waiting renames in place";

  // Each new file is flushed after it is created and before it is renamed.
  int renames = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].kind != Step::renamed) continue;
    ++renames;
    bool flushed = false;
    for (std::size_t j = 0; j < i; ++j) {
      if (steps[j].kind == Step::created && steps[j].name == steps[i].from) flushed = false;
      if (steps[j].kind == Step::flushed && steps[j].name == steps[i].from) flushed = true;
    }
    EXPECT_TRUE(flushed) << steps[i].from << " is renamed without a flush since it was created";
  }
  EXPECT_EQ(renames, 3) << "both ledgers and the list are renamed into place";

  // The folder is flushed after the last new ledger is created and before the list is in place.
  std::size_t lastCreated = 0;
  for (std::size_t i = 0; i < list; ++i)
    if (steps[i].kind == Step::created &&
        (steps[i].name.starts_with("current.txt") || steps[i].name.starts_with("savings.txt")))
      lastCreated = i;
  EXPECT_TRUE(std::any_of(steps.begin() + static_cast<long>(lastCreated), steps.begin() + static_cast<long>(list),
                          isFolderFlush))
      << "no folder flush between the creation of the new ledgers and the list put in place";

  // The folder is flushed after each rename, before the next rename or removal.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].kind != Step::renamed) continue;
    bool flushed = false;
    for (std::size_t j = i + 1; j < steps.size() && !flushed; ++j) {
      if (steps[j].kind == Step::renamed || steps[j].kind == Step::removed) break;
      flushed = isFolderFlush(steps[j]);
    }
    EXPECT_TRUE(flushed) << "no folder flush after the rename onto " << steps[i].name;
  }
}

}  // namespace
