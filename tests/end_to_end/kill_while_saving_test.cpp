// The program killed at random moments while it rewrites a large ledger,
// adding a transaction or posting a view's balancing transfer to both
// ledgers, and while `accounts add`, `accounts monthly add` or `stop`,
// `accounts undo` or `accounts import --commit` rewrites theirs: afterwards
// every file holds its old or its new content, whole, and a temporary file
// left by the kill does not trouble the next run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ledger/transaction_ledger.h"
#include "support/account_screens.h"
#include "support/date_stamps.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"

namespace {

constexpr int largeLedgerSize = 200000;

// 200,000 transactions of 1: viewing moves 197,000 to savings.
std::string largeLedger() {
  Ledger ledger(largeLedgerSize);
  for (int i = 0; i < largeLedgerSize; ++i)
    ledger[static_cast<std::size_t>(i)] = {i + 1, *Word<8>::from("01/15/07"), *Word<9>::from("Food"),
                                           *Word<4>::from("t"), 1};
  return ledgerText(ledger, {});
}

const std::string amountPrompt =
    "insert the amount (if you are deducting from \nthis account press - before entering the value): ";

struct Files {
  std::string current;
  std::string savings;
};

// What the program is doing when it is killed: the answers that bring it to
// the moment, the one whose handling rewrites the files, and the result.
struct Scenario {
  const char* name;
  const char* leadIn;
  std::string waitingFor;
  const char* trigger;
  const char* lastRewritten;  // renamed last: its change marks the end of the rewrite
  Files after;
  Files written;  // the same, with the line ends the program writes
};

// The files after a whole run: the ones the program rewrote, with its line
// ends, and the others as the test wrote them.
Files asWritten(const Files& before, const Files& after) {
  const auto written = [](const std::string& old, const std::string& now) {
    return now == old ? old : withProgramLineEnds(now);
  };
  return {written(before.current, after.current), written(before.savings, after.savings)};
}

// Texts of a few megabytes are compared whole: a failed EXPECT_EQ on them
// would try to show a line-by-line difference far too large to compute.
bool same(const std::string& text, const std::string& expected) { return text == expected; }

struct KillTally {
  int kills = 0;
  int nothingSaved = 0;
  int allSaved = 0;
  int betweenRenames = 0;  // killed between the two renames of a transfer
  int leftovers = 0;       // kills that left a NAME.new or a list of renames for the next run
};

class KillWhileSaving : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = {largeLedger(), "1 01/15/07 Trans A -2500\n" + screens::emptyLedger};
    const std::string date = stamps::ledgerDate(stamps::runDay());
    const std::string next = std::to_string(largeLedgerSize + 1) + " " + date;
    scenarios_ = {
        {"adding",
         "3\nRent\nt\n",
         amountPrompt,
         "-5\n",
         "current.txt",
         {screens::withLine(old_.current, next + " Rent t -5\n"), old_.savings},
         {}},
        {"transfer",
         "",
         screens::menuAwaitingAnswer(),
         "1\n",
         "savings.txt",
         {screens::withLine(old_.current, next + " Trans A -197000\n"),
          screens::withLine(old_.savings, "2 " + date + " Trans A 197000\n")},
         {}},
    };
    for (Scenario& scenario : scenarios_) scenario.written = asWritten(old_, scenario.after);
  }

  void reset() const {
    folder_.write("current.txt", old_.current);
    folder_.write("savings.txt", old_.savings);
    folder_.write("monthtrans.txt", screens::emptyMonthlyList);
    folder_.write("datestor.txt", stamps::of(stamps::runDay()));
  }

  // Brings a fresh copy of the program to the scenario's moment.
  std::unique_ptr<RunningProgram> startAtMoment(const Scenario& scenario) const {
    reset();
    auto program = std::make_unique<RunningProgram>(folder_.path(), runDayStart());
    program->type(scenario.leadIn);
    EXPECT_TRUE(program->waitForOutputEnding(scenario.waitingFor));
    return program;
  }

  // One whole run: the files it leaves, and how long the rewrite took.
  std::chrono::microseconds rewriteTime(const Scenario& scenario) const {
    const auto program = startAtMoment(scenario);
    const auto oldSize = std::filesystem::file_size(folder_.path() / scenario.lastRewritten);
    const auto started = std::chrono::steady_clock::now();
    program->type(scenario.trigger);
    const auto giveUp = started + std::chrono::seconds(60);
    while (std::filesystem::file_size(folder_.path() / scenario.lastRewritten) == oldSize) {
      if (std::chrono::steady_clock::now() > giveUp) {
        ADD_FAILURE() << scenario.lastRewritten << " was not rewritten within a minute";
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const auto took = std::chrono::steady_clock::now() - started;
    program->type("7\n");
    EXPECT_EQ(program->wait().exitStatus, 1);
    EXPECT_TRUE(same(folder_.read("current.txt"), scenario.written.current));
    EXPECT_TRUE(same(folder_.read("savings.txt"), scenario.written.savings));
    return std::chrono::duration_cast<std::chrono::microseconds>(took);
  }

  // Every file is whole, old or new; the only strays are temporary files
  // and the list of a transfer's renames.
  void checkAfterKill(const Scenario& scenario, KillTally& tally) const {
    const std::string current = folder_.read("current.txt");
    const std::string savings = folder_.read("savings.txt");
    ASSERT_TRUE(current == old_.current || current == scenario.written.current);
    ASSERT_TRUE(savings == old_.savings || savings == scenario.written.savings);
    ASSERT_FALSE(current == old_.current && savings != old_.savings);  // savings is renamed second
    const bool currentSaved = current != old_.current;
    const bool savingsSaved = savings == scenario.written.savings;
    tally.nothingSaved += !currentSaved;
    tally.allSaved += currentSaved && savingsSaved;
    tally.betweenRenames += currentSaved && !savingsSaved;
    EXPECT_EQ(folder_.read("monthtrans.txt"), screens::emptyMonthlyList);
    EXPECT_EQ(folder_.read("datestor.txt"), stamps::of(stamps::runDay()));
    if (folder_.has("accounts.pending") || folder_.has("current.txt.new") || folder_.has("savings.txt.new")) {
      ++tally.leftovers;
      checkNextRun(scenario, currentSaved, folder_.has("accounts.pending"));
    }
  }

  // The next run finishes a transfer cut short between its renames, so both
  // ledgers hold it or neither does; then it adds its transaction as usual
  // and leaves no temporary file for the ledger it rewrote. An add is a
  // change of two files with the record of changes: once their list is in
  // place (`listed`), the next run completes it.
  void checkNextRun(const Scenario& scenario, bool currentSaved, bool listed) const {
    const ProgramRun run = runProgramOnRunDay(folder_.path(), "3\nFood\nw\n-7\n7\n");
    EXPECT_EQ(run.exitStatus, 1);
    const std::string savings = folder_.read("savings.txt");
    const bool transfer = scenario.after.savings != old_.savings;
    bool settledSaved = currentSaved || listed;
    if (transfer) {
      ASSERT_TRUE(savings == old_.savings || savings == scenario.written.savings);
      const bool savingsSaved = savings == scenario.written.savings;
      if (currentSaved) {
        EXPECT_TRUE(savingsSaved);
      }
      settledSaved = savingsSaved;
    }
    const std::string& settled = settledSaved ? scenario.after.current : old_.current;
    const Ledger ledger = parseLedger(settled, "current.txt").records;
    EXPECT_TRUE(same(
        folder_.read("current.txt"),
        withProgramLineEnds(screens::withLine(settled, std::to_string(ledger.size() + 1) + " " +
                                                           stamps::ledgerDate(stamps::runDay()) + " Food w -7\n"))));
    EXPECT_FALSE(folder_.has("current.txt.new"));
    EXPECT_FALSE(folder_.has("accounts.pending"));
  }

  void killRepeatedly(int kills) {
    std::mt19937 random(20261215);
    KillTally tally;
    for (const Scenario& scenario : scenarios_) {
      SCOPED_TRACE(scenario.name);
      const auto window = rewriteTime(scenario);
      std::cout << scenario.name << ": the rewrite takes about " << window.count() << " microseconds\n";
      std::uniform_int_distribution<long> moment(0, window.count() * 6 / 5);
      for (int i = 0; i < kills / 2 && !HasFatalFailure(); ++i) {
        SCOPED_TRACE(i);
        const auto program = startAtMoment(scenario);
        program->type(scenario.trigger);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        program->kill();
        program->wait();
        ++tally.kills;
        checkAfterKill(scenario, tally);
      }
    }
    std::cout << "kills " << tally.kills << ": nothing saved " << tally.nothingSaved << ", all saved " << tally.allSaved
              << ", between the renames " << tally.betweenRenames << ", left work for the next run " << tally.leftovers
              << "\n";
  }

  TempFolder folder_;
  Files old_;
  std::vector<Scenario> scenarios_;
};

TEST_F(KillWhileSaving, TwentyKillsLoseNothing) { killRepeatedly(20); }

// The long loop, run on demand:
//   accounts_end_to_end_tests --gtest_also_run_disabled_tests --gtest_filter='*TwoHundredKills*'
TEST_F(KillWhileSaving, DISABLED_TwoHundredKillsLoseNothing) { killRepeatedly(200); }

// The commands that change files, killed at random moments while they
// rewrite the large ledger or a long monthly list: `accounts add`, `accounts
// monthly add` and `stop`, `accounts undo --yes` of an add and `accounts
// import --commit` of a small statement. Afterwards every file holds its old
// or its new content, whole, the next start leaves nothing over, and the
// record of changes agrees with the files. For the import that means each
// statement row is in the ledger once or not at all, as the record of
// imported rows says, and the same import again adds exactly what is missing.
constexpr int longListSize = 100000;

// Standing entries numbered 1 to longListSize, each of -1.
std::string longList() {
  std::string list;
  for (int i = 1; i <= longListSize; ++i) list += std::to_string(i) + " rent w -1\n";
  return list + screens::emptyMonthlyList;
}

const char* const kDataFiles[] = {"current.txt", "savings.txt", "monthtrans.txt", "datestor.txt", "accounts.imported"};
const std::string noFile = "(no file)";

using DataFiles = std::vector<std::string>;  // in the order of kDataFiles; noFile for one missing

// A statement of three rows, two of them identical, none like a line of the
// large ledger, read by rules that type them all.
const std::string kStatement =
    "Date,Text,Amount\n2026-11-02,Bakery,-3.20\n2026-11-02,Bakery,-3.20\n2026-11-05,\"Rent, November\",-640.00\n";
const std::string kRules = "skip 1\nfields date,description,amount\ntype Shop\nwho t\n";

struct CommandRun {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> madeBefore;  // a command run to its end first, if any: the change undo takes back
  bool imports = false;                 // the folder holds the statement and its rules
};

const CommandRun kCommandRuns[] = {
    {"add", {"add", "Rent", "t", "-5"}, {}},
    {"monthly add", {"monthly", "add", "Gym", "w", "-20"}, {}},
    {"monthly stop", {"monthly", "stop", "1"}, {}},
    {"undo of an add", {"undo", "--yes"}, {"add", "Rent", "t", "-5"}},
    {"import", {"import", "bank.csv", "--rules", "bank.rules", "--commit"}, {}, true},
};

// The folder as a command found it or left it: the data files, the names in
// it, and how `accounts undo`, only showing, ends there (0: a change is
// recorded; 1: none is).
struct FolderState {
  DataFiles files;
  std::string listing;
  int undoShows = -1;
  bool operator==(const FolderState&) const = default;
};

class KillCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = {largeLedger(), "1 01/15/07 Trans A -2500\n" + screens::emptyLedger, longList(),
            stamps::of(stamps::runDay()), noFile};
  }

  ProgramRun runToTheEnd(const std::vector<std::string>& arguments) const {
    ProgramStart start = runDayStart();
    start.input = "";
    start.arguments = arguments;
    return RunningProgram(folder_.path(), start).wait();
  }

  // The files before the command, with no change recorded yet but the one
  // the scenario makes first, and no rows imported.
  void reset(const CommandRun& scenario) const {
    for (std::size_t i = 0; i < old_.size(); ++i)
      if (old_[i] != noFile) folder_.write(kDataFiles[i], old_[i]);
    for (const char* name : {"accounts.history", "accounts.imported", "bank.csv", "bank.rules"})
      std::filesystem::remove(folder_.path() / name);
    if (scenario.imports) {
      folder_.write("bank.csv", kStatement);
      folder_.write("bank.rules", kRules);
    }
    if (!scenario.madeBefore.empty()) {
      const ProgramRun made = runToTheEnd(scenario.madeBefore);
      ASSERT_EQ(made.exitStatus, 0) << made.output << made.errors;
    }
  }

  DataFiles files() const {
    DataFiles now;
    for (const char* name : kDataFiles) now.push_back(folder_.has(name) ? folder_.read(name) : noFile);
    return now;
  }

  // The import's rows in the current ledger: each once, numbered on after
  // the large ledger, as the record of imported rows names them.
  void checkImported(const DataFiles& made) const {
    const std::string& current = made[0];
    const auto count = [](const std::string& text, const std::string& part) {
      std::size_t found = 0;
      for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
      return found;
    };
    EXPECT_EQ(count(current, " Shop t "), 3u);
    const std::string lines[] = {"200001 11/02/26 Shop t -3.2", "200002 11/02/26 Shop t -3.2",
                                 "200003 11/05/26 Shop t -640"};
    for (const std::string& line : lines) {
      EXPECT_EQ(count(current, "\n" + line), 1u) << line;
      EXPECT_EQ(count(made[4], "\tcurrent.txt\t" + line), 1u) << made[4];
    }
  }

  // The same import again after a kill and the next start: it adds exactly
  // the rows the kill left out, so that the files are those of a whole run.
  void importAgain(const CommandRun& scenario, const DataFiles& made) const {
    const ProgramRun run = runToTheEnd(scenario.arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.output << run.errors;
    EXPECT_TRUE(files() == made);
  }

  // The folder after a start, which completes a change whose list was saved
  // and leaves no temporary file.
  FolderState state() const {
    const ProgramRun next = runProgramOnRunDay(folder_.path(), "7\n");
    EXPECT_EQ(next.exitStatus, 1) << next.output;
    ProgramStart look;
    look.input = "";
    look.arguments = {"undo"};
    const ProgramRun shown = RunningProgram(folder_.path(), look).wait();
    EXPECT_EQ(shown.errors, "");
    return {files(), folder_.listing(), shown.exitStatus};
  }

  std::unique_ptr<RunningProgram> start(const CommandRun& scenario) const {
    reset(scenario);
    ProgramStart start = runDayStart();
    start.input = "";
    start.arguments = scenario.arguments;
    return std::make_unique<RunningProgram>(folder_.path(), start);
  }

  // One whole run: the folder before and after it (each after a start), and
  // how long it took.
  std::chrono::microseconds wholeRun(const CommandRun& scenario, FolderState& before, FolderState& made) const {
    reset(scenario);
    before = state();
    const auto started = std::chrono::steady_clock::now();
    const ProgramRun run = start(scenario)->wait();
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    made = state();
    EXPECT_NE(made.files, before.files);
    if (scenario.imports) checkImported(made.files);
    return std::chrono::duration_cast<std::chrono::microseconds>(took);
  }

  // Every file whole, old or new, right after the kill and after the next
  // start, which leaves none of the command's temporary files. A kill after
  // the change's list was saved leaves the change made: the next start
  // completes its renames; until then a change of two data files (the
  // import's ledger and record) may stand between its renames. The record of
  // changes agrees with the files: undo shows what it would take back, or
  // that there is none.
  void checkAfterKill(const CommandRun& scenario, const FolderState& before, const FolderState& made,
                      int& changed) const {
    const DataFiles killed = files();
    for (std::size_t i = 0; i < killed.size(); ++i)
      ASSERT_TRUE(killed[i] == before.files[i] || killed[i] == made.files[i]) << kDataFiles[i];
    const bool listed = folder_.has("accounts.pending");
    ASSERT_TRUE(killed == before.files || killed == made.files || listed);
    const FolderState after = state();
    const FolderState& expected = listed || killed == made.files ? made : before;
    EXPECT_TRUE(after.files == expected.files) << (listed ? "a change whose list was saved" : "");
    EXPECT_EQ(after.listing, expected.listing);
    EXPECT_EQ(after.undoShows, expected.undoShows);
    changed += after == made;
    if (scenario.imports) importAgain(scenario, made.files);
  }

  void killRepeatedly(int kills) {
    std::mt19937 random(20261218);
    for (const CommandRun& scenario : kCommandRuns) {
      SCOPED_TRACE(scenario.name);
      FolderState before, made;
      const auto window = wholeRun(scenario, before, made);
      std::uniform_int_distribution<long> moment(0, window.count() * 6 / 5);
      int changed = 0;
      for (int i = 0; i < kills && !HasFatalFailure(); ++i) {
        SCOPED_TRACE(i);
        const auto program = start(scenario);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        program->kill();
        program->wait();
        checkAfterKill(scenario, before, made, changed);
      }
      std::cout << scenario.name << ": a whole run takes about " << window.count() << " microseconds; of " << kills
                << " kills, " << changed << " came after the change\n";
    }
  }

  TempFolder folder_;
  DataFiles old_;
};

TEST_F(KillCommand, TenKillsOfEachLoseNothing) { killRepeatedly(10); }

// The long loop, run on demand:
//   accounts_end_to_end_tests --gtest_also_run_disabled_tests --gtest_filter='*HundredKillsOfEach*'
TEST_F(KillCommand, DISABLED_HundredKillsOfEachLoseNothing) { killRepeatedly(100); }

}  // namespace
