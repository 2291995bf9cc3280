// A power cut can stop a change after any of its steps, and can take away
// what the disk had not been told to keep: data written after a file's last
// flush may be lost or torn, a folder entry made after the folder's last
// flush may be lost. Every state a cut could leave under that model, after
// each recorded step of a transfer and of a posting, is built and started
// on: both files are old or both new, and nothing is left over.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "balancing/balance_accounts.h"
#include "files/checksum.h"
#include "files/file_replace.h"
#include "files/file_steps.h"
#include "ledger/date_stamp.h"
#include "ledger/host.h"
#include "monthly/monthly_posting.h"
#include "support/fault_seam.h"
#include "support/program_runner.h"

namespace fs = std::filesystem;

namespace {

struct FileData {
  std::string written;  // what the program wrote
  std::string flushed;  // what its last flush made durable
};

// A change to a folder entry, kept by a cut only if the folder was flushed after it.
struct EntryChange {
  FileStep operation;
  std::string path;
  std::string target;
  int file = -1;
};

using Entries = std::map<std::string, int>;

void applyChange(Entries& entries, const EntryChange& change) {
  if (change.operation == FileStep::create) entries[change.path] = change.file;
  if (change.operation == FileStep::remove) entries.erase(change.path);
  if (change.operation == FileStep::rename && entries.contains(change.path)) {
    entries[change.target] = entries[change.path];
    entries.erase(change.path);
  }
}

// The disk as the program left it after some steps, and what is durable of it.
struct Disk {
  std::vector<FileData> files;
  Entries durable;
  std::vector<EntryChange> unflushed;
};

// The new content each step writes: the file it will become holds it at the end.
using NewContents = std::map<std::string, std::string>;

Disk diskAfter(const std::map<std::string, std::string>& before, const std::vector<StepRecord>& steps,
               std::size_t count, const NewContents& written) {
  Disk disk;
  Entries seen;
  for (const auto& [name, text] : before) {
    disk.files.push_back({text, text});
    seen[name] = disk.durable[name] = static_cast<int>(disk.files.size()) - 1;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const StepRecord& step = steps[i];
    switch (step.step) {
      case FileStep::create:
        disk.files.push_back({});
        disk.unflushed.push_back({step.step, step.path, {}, static_cast<int>(disk.files.size()) - 1});
        applyChange(seen, disk.unflushed.back());
        break;
      case FileStep::write: disk.files[seen.at(step.path)].written = written.at(step.path); break;
      case FileStep::flush: disk.files[seen.at(step.path)].flushed = disk.files[seen.at(step.path)].written; break;
      case FileStep::rename:
      case FileStep::remove:
        disk.unflushed.push_back({step.step, step.path, step.target});
        applyChange(seen, disk.unflushed.back());
        break;
      case FileStep::folderFlush:
        disk.durable = seen;
        disk.unflushed.clear();
        break;
      // Reading and looking change nothing on the disk, and change steps record none.
      default: break;
    }
  }
  return disk;
}

// Every folder a cut could leave: each unflushed entry change kept or lost,
// each file's unflushed data kept, lost or torn.
std::vector<std::map<std::string, std::string>> statesOf(const Disk& disk) {
  std::vector<std::map<std::string, std::string>> states;
  const std::size_t changes = disk.unflushed.size();
  for (std::size_t kept = 0; kept < (std::size_t{1} << changes); ++kept) {
    Entries entries = disk.durable;
    for (std::size_t i = 0; i < changes; ++i)
      if (kept & (std::size_t{1} << i)) applyChange(entries, disk.unflushed[i]);
    std::vector<std::map<std::string, std::string>> partial{{}};
    for (const auto& [name, file] : entries) {
      const FileData& data = disk.files[file];
      std::vector<std::string> versions{data.written};
      if (data.flushed != data.written)
        versions.insert(versions.end(), {data.flushed, data.written.substr(0, data.written.size() / 2)});
      std::vector<std::map<std::string, std::string>> grown;
      for (const auto& state : partial)
        for (const std::string& version : versions) {
          grown.push_back(state);
          grown.back()[name] = version;
        }
      partial = std::move(grown);
    }
    states.insert(states.end(), partial.begin(), partial.end());
  }
  return states;
}

std::string listOf(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string list = "accounts.pending 2\n";
  for (const auto& [name, text] : files)
    list += name + " " + std::to_string(text.size()) + " " + checksumText(checksumOf(text)) + "\n";
  return withProgramLineEnds(list);
}

// Works inside a fresh folder, as the program does in its own.
class PowerCut : public ::testing::Test {
 protected:
  void SetUp() override {
    if (renamesAreWrittenThrough)
      GTEST_SKIP() << "Windows makes each rename durable as it is made (write-through), not by folder flushes";
    fs::current_path(folder.path());
  }
  void TearDown() override { fs::current_path(startFolder); }

  // Runs the change, then starts on every state a cut could leave: the two
  // changed files are both as before or both as after, and nothing else is there.
  void expectEveryCutWholeOrNothing(const std::map<std::string, std::string>& before,
                                    const std::function<void()>& change, const std::string& first,
                                    const std::string& second) {
    for (const auto& [name, text] : before) folder.write(name, text);
    seam.failStepNumber(StepKind::change, 0);
    change();
    const std::vector<StepRecord> steps = seam.recordedSteps(StepKind::change);
    seam.resetSteps();
    const std::string firstAfter = folder.read(first), secondAfter = folder.read(second);
    ASSERT_NE(firstAfter, before.at(first));
    ASSERT_NE(secondAfter, before.at(second));
    const NewContents written{{first + ".new", firstAfter},
                              {second + ".new", secondAfter},
                              {"accounts.pending.new", listOf({{first, firstAfter}, {second, secondAfter}})}};
    std::string names;
    for (const auto& entry : before) names += entry.first + "\n";

    int states = 0;
    for (std::size_t count = 0; count <= steps.size(); ++count) {
      for (const auto& state : statesOf(diskAfter(before, steps, count, written))) {
        SCOPED_TRACE("cut after step " + std::to_string(count) + " of " + std::to_string(steps.size()) + ", state " +
                     std::to_string(++states));
        TempFolder cut;
        for (const auto& [name, text] : state) cut.write(name, text);
        EXPECT_EQ(finishPendingReplacements(host.disk, cut.path().string()), std::nullopt);
        const bool old = cut.read(first) == before.at(first) && cut.read(second) == before.at(second);
        const bool made = cut.read(first) == firstAfter && cut.read(second) == secondAfter;
        EXPECT_TRUE(old || made) << first << ":\n" << cut.read(first) << second << ":\n" << cut.read(second);
        EXPECT_EQ(cut.listing(), names);
      }
    }
    EXPECT_GT(states, static_cast<int>(steps.size()));
  }

  fs::path startFolder = fs::current_path();
  TempFolder folder;
  FaultSeam seam;
  Host host = hostThrough(seam);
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
        ASSERT_EQ(postMonthlyToCurrent(host.disk, 2, CalendarDate{2007, 3, 20}), std::nullopt);
      },
      "current.txt", "datestor.txt");
}

}  // namespace
