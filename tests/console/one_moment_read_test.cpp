// accounts report, accounts export and accounts list beside the menu in
// another window: they read the files of one moment, never half of a change
// of two files. A reader run between a change's two renames waits for the
// change and prints the whole book; a change cut short is named at once and nothing is
// printed; a file that keeps changing is given up after the (instant) waits.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/command_line.h"
#include "console/list_command.h"
#include "export/export.h"
#include "files/instance_lock.h"
#include "files/one_moment.h"
#include "files/pending_list.h"
#include "ledger/data_files.h"
#include "monthly/monthly_command.h"
#include "report/report.h"
#include "support/screen_fixture.h"
#include "terminal/message.h"

namespace {

// One reader and the arguments it is run with.
struct Reader {
  const char* name;
  ReadingCommand command;
  std::vector<std::string_view> arguments;
  const char* said;  // what it says it did not do: "accounts report: ... nothing was reported"
  const char* done;
};

const std::vector<Reader> kReaders = {
    {"journal", runExport, {}, "accounts export", "exported"},
    {"CSV", runExport, {"--csv"}, "accounts export", "exported"},
    {"Beancount", runExport, {"--beancount"}, "accounts export", "exported"},
    {"report", runReport, {"--csv"}, "accounts report", "reported"},
    {"savings report", runReport, {"--account", "savings"}, "accounts report", "reported"},
    {"list", runList, {}, "accounts list", "listed"},
    {"savings list", runList, {"--account", "savings"}, "accounts list", "listed"},
};

struct ReaderRun {
  int status = -1;
  std::string out;
  std::string err;
  int waits = 0;
};

ReaderRun runReader(const Reader& reader, Disk& disk) {
  std::ostringstream out, err;
  ReaderRun run;
  run.status = reader.command(disk, reader.arguments, out, err, {});
  run.out = out.str();
  run.err = err.str();
  return run;
}

// Expects the reader to have printed nothing but, on standard error, that it
// did not (the command, `why`, ", so nothing was exported" or "reported",
// `whatToDo`), exiting with 1.
void expectNothingPrinted(const Reader& reader, const ReaderRun& run, std::string_view why, std::string_view whatToDo) {
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, wrapMessage(std::string(reader.said) + ": " + std::string(why) + ", so nothing was " +
                                 reader.done + ". " + std::string(whatToDo) + "\n"));
}

// A reader in another window, on a thread of its own, started while the
// menu's change stands between two renames. Its waits last until the menu
// is done, as a reader in another window waits while the menu goes on; its
// clock moves only by them.
class ReaderBeside {
 public:
  explicit ReaderBeside(const Reader& reader) : reader_(reader) {
    disk_.waitBeforeRereading = [this](std::chrono::milliseconds length) {
      std::unique_lock lock(mutex_);
      ++waits_;
      time_ += length;
      waiting_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return menuDone_; });
    };
    disk_.readersClock = [this] {
      std::lock_guard lock(mutex_);
      return time_;
    };
  }
  ReaderBeside(const ReaderBeside&) = delete;
  ReaderBeside& operator=(const ReaderBeside&) = delete;
  ~ReaderBeside() {
    if (thread_.joinable()) finish();
  }

  // Starts the reader; returns once it waits or is done.
  void start() {
    thread_ = std::thread([this] {
      ReaderRun run = runReader(reader_, disk_);
      std::lock_guard lock(mutex_);
      run_ = std::move(run);
      done_ = true;
      changed_.notify_all();
    });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_ || done_; });
  }

  // Tells the reader the menu is done and gives what it printed.
  ReaderRun finish() {
    {
      std::lock_guard lock(mutex_);
      menuDone_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    run_.waits = waits_;
    return run_;
  }

 private:
  const Reader& reader_;
  Disk disk_ = accountsDisk();
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool waiting_ = false;
  bool done_ = false;
  bool menuDone_ = false;
  int waits_ = 0;
  std::chrono::steady_clock::time_point time_;
  ReaderRun run_;
};

const std::string emptyLedger = "0 00/00/00 none n 0  \n";
// A total of 3250, which the view brings back to 3000 with 300 to savings.
const std::string currentBefore =
    "1 01/15/27 Opening A 3250\n2 01/20/27 food t -45.50\n3 01/21/27 Pay w 45.5\n" + emptyLedger;
const std::string savingsBefore = "1 01/15/27 Opening A 5000\n" + emptyLedger;

class OneMomentRead : public ScreenTest {
 protected:
  void household() {
    for (const char* name : {"current.txt", "savings.txt", "current.txt.new", "savings.txt.new", "datestor.txt",
                             "today.txt", "monthtrans.txt", "accounts.pending"})
      std::filesystem::remove(name);
    folder.write("current.txt", currentBefore);
    folder.write("savings.txt", savingsBefore);
  }

  // The lock as a menu in another window holds it, for the rest of the test.
  void menuRunsElsewhere() { ASSERT_EQ(lockInstance(host.disk, instanceLockPath).state, InstanceLock::taken); }

  // Before the second rename of a data file in the menu's change of two
  // files (after its list is in place), runs `between`.
  void betweenTheRenames(const std::function<void()>& between) {
    seam.beforeStep = [between, listed = false, renames = 0](const StepRecord& step) mutable {
      if (step.step != FileStep::rename) return;
      if (step.target == pendingReplacementsPath)
        listed = true;
      else if (listed && ++renames == 2)
        between();
    };
  }

  // Each reader started between the renames of the change that `input` makes
  // in the menu (a start that posts when `dueMonth` names the last start):
  // having waited once, it prints exactly what it prints of the files after
  // the change.
  void expectEachReaderWaitsForTheWholeChange(const std::string& input, const std::string& dueMonth) {
    for (const Reader& reader : kReaders) {
      SCOPED_TRACE(reader.name);
      household();
      if (!dueMonth.empty()) {
        folder.write("datestor.txt", dueMonth);
        folder.write("monthtrans.txt", "1 STO A -450\n0 none n 0  \n");
      }
      ReaderBeside beside(reader);
      betweenTheRenames([&] { beside.start(); });
      run(input);
      const ReaderRun during = beside.finish();
      seam.beforeStep = nullptr;
      EXPECT_FALSE(folder.has("accounts.pending"));
      ASSERT_NE(folder.read("current.txt"), currentBefore);

      const ReaderRun after = runReader(reader, host.disk);
      EXPECT_EQ(after.status, 0) << after.err;
      EXPECT_EQ(during.status, 0) << during.err;
      EXPECT_EQ(during.out, after.out);
      EXPECT_EQ(during.err, after.err);
      EXPECT_EQ(during.waits, 1);
    }
  }

  // Makes the menu's transfer stop after its first rename (its second fails),
  // leaving what a crash there would: the list and the waiting
  // savings.txt.new, for the next start.
  void transferCutShort() {
    household();
    seam.failStepNumber(StepKind::change, 0);
    run("1\n7\n");
    const std::vector<StepRecord> steps = seam.recordedSteps(StepKind::change);
    household();
    int savingsRename = 0;
    for (std::size_t i = 0; i < steps.size() && savingsRename == 0; ++i)
      if (steps[i].step == FileStep::rename && steps[i].target == "savings.txt")
        savingsRename = static_cast<int>(i + 1);
    ASSERT_GT(savingsRename, 0);
    seam.failStepNumber(StepKind::change, savingsRename);
    const ProgramRun menu = run("1\n7\n");
    seam.resetSteps();
    ASSERT_NE(menu.output.find("The transfer is recorded and will be completed at the next start"), std::string::npos)
        << menu.output;
    ASSERT_TRUE(folder.has("accounts.pending"));
  }
};

TEST_F(OneMomentRead, AReaderBetweenATransfersRenamesWaitsAndPrintsTheWholeBook) {
  menuRunsElsewhere();
  expectEachReaderWaitsForTheWholeChange("1\n7\n", "");
  // The book after the transfer: both halves, paired.
  Disk disk = accountsDisk();
  const ReaderRun journal = runReader(kReaders[0], disk);
  EXPECT_NE(journal.out.find("    ; savings-number: 2\n    assets:current  -300.00\n    assets:savings  300.00\n"),
            std::string::npos)
      << journal.out;
  EXPECT_EQ(journal.err, "");
}

TEST_F(OneMomentRead, AReaderBetweenAPostingsRenamesWaitsAndPrintsTheWholeBook) {
  menuRunsElsewhere();
  expectEachReaderWaitsForTheWholeChange("7\n", "12 15 26");
  Disk disk = accountsDisk();
  EXPECT_NE(runReader(kReaders[1], disk).out.find(",current,4,STO,A,-450.00\r\n"), std::string::npos);
}

TEST_F(OneMomentRead, AChangeCutShortIsNamedAtOnceAndNothingIsPrinted) {
  transferCutShort();
  const std::string listing = folder.listing();
  for (const Reader& reader : kReaders) {
    SCOPED_TRACE(reader.name);
    expectNothingPrinted(reader, runReader(reader, host.disk),
                         "a change of two files waits in accounts.pending, cut short: no copy of the program is "
                         "running to finish it",
                         "Start the program once, which finishes the change (or says what stands in its way), then "
                         "try again.");
    EXPECT_EQ(folder.listing(), listing);
  }
  EXPECT_TRUE(readerWaits.empty());
  // The start that finishes the change makes the books whole again.
  run("7\n");
  EXPECT_FALSE(folder.has("accounts.pending"));
  for (const Reader& reader : kReaders) EXPECT_EQ(runReader(reader, host.disk).status, 0) << reader.name;
}

// A change cut short stands in the way only of the files it names: the
// standing entries, which the transfer leaves as they are, are listed while it
// waits, and the files stay as they were.
TEST_F(OneMomentRead, AChangeCutShortLeavesTheFilesItDoesNotNameToBeRead) {
  transferCutShort();
  folder.write("monthtrans.txt", "1 STO A -450\n0 none n 0  \n");
  const std::string listing = folder.listing();
  std::ostringstream out, err;
  EXPECT_EQ(runMonthly(host, {}, out, err, {}), 0) << err.str();
  EXPECT_NE(out.str().find("-450"), std::string::npos) << out.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(folder.listing(), listing);
}

// A list the program did not write is no change a start could finish: the
// readers say what stands there, as the start does, and touch nothing.
TEST_F(OneMomentRead, AListTheProgramDidNotWriteIsNamedAndNothingIsPrinted) {
  household();
  folder.write("accounts.pending", "a list the program did not write\n");
  const std::string listing = folder.listing();
  for (const Reader& reader : kReaders) {
    SCOPED_TRACE(reader.name);
    expectNothingPrinted(reader, runReader(reader, host.disk),
                         "accounts.pending was not used: it may only name the accounts' own files, one on each line",
                         "See what it holds and remove it, then try again.");
    EXPECT_EQ(folder.listing(), listing);
  }
}

// A menu whose rename failed runs on with its change waiting: the reader
// waits for about five seconds, instantly here, and gives up.
TEST_F(OneMomentRead, AChangeThatARunningCopyDoesNotFinishIsGivenUp) {
  transferCutShort();
  menuRunsElsewhere();
  for (const Reader& reader : kReaders) {
    SCOPED_TRACE(reader.name);
    readerWaits.clear();
    expectNothingPrinted(reader, runReader(reader, host.disk),
                         "a change of two files still waited in accounts.pending after 5 seconds, while the program "
                         "runs in another window",
                         "Try again in a moment; if it still waits, end the program in that window and start it once, "
                         "which finishes the change (or says what stands in its way).");
    EXPECT_EQ(readerWaits, std::vector<std::chrono::milliseconds>(momentPatience / momentPause, momentPause));
  }
}

// The ledger rewritten in place before each time it is opened, as a sync
// client or an editor could, so that each reading differs from the look
// before it; or only once, while it is read.
TEST_F(OneMomentRead, AFileThatKeepsChangingIsGivenUpAndOneThatChangedOnceIsReadAgain) {
  for (const Reader& reader : kReaders) {
    SCOPED_TRACE(reader.name);
    household();
    const std::string changing = reader.arguments.size() == 2 ? "savings.txt" : "current.txt";
    for (const bool once : {false, true}) {
      readerWaits.clear();
      // The first opening is the look before the reading, the second the reading's own.
      seam.beforeStep = [&, opened = 0](const StepRecord& step) mutable {
        if (step.step != FileStep::open || step.path != changing || (++opened != 2 && once)) return;
        folder.write(changing, std::to_string(opened) + " 01/16/27 Pay w 100\n" + emptyLedger);
      };
      const ReaderRun run = runReader(reader, host.disk);
      seam.beforeStep = nullptr;
      if (once) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, runReader(reader, host.disk).out);
        EXPECT_EQ(readerWaits.size(), 1u);
        continue;
      }
      expectNothingPrinted(reader, run, changing + " changed while it was read, each time for 5 seconds",
                           "Try again when nothing else is writing to it.");
      EXPECT_EQ(readerWaits.size(), static_cast<std::size_t>(momentPatience / momentPause));
    }
  }
}

TEST(LockHeldElsewhere, OnlyALockThatAnotherCopyHolds) {
  const TempFolder folder;
  const std::string lock = (folder.path() / "accounts.lock").string();
  const Disk looking = accountsDisk();
  EXPECT_FALSE(lockHeldElsewhere(looking, lock));
  EXPECT_FALSE(folder.has("accounts.lock"));  // never created by the look
  folder.write("accounts.lock", "");
  EXPECT_FALSE(lockHeldElsewhere(looking, lock));
  Disk disk = accountsDisk();
  ASSERT_EQ(lockInstance(disk, lock).state, InstanceLock::taken);
  EXPECT_TRUE(lockHeldElsewhere(looking, lock));
  // The look let its own lock go: a second look sees the same.
  EXPECT_TRUE(lockHeldElsewhere(looking, lock));
  const std::string folderLock = (folder.path() / "lock folder").string();
  std::filesystem::create_directory(folderLock);
  EXPECT_FALSE(lockHeldElsewhere(looking, folderLock));
}

}  // namespace
