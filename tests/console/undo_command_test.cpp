// accounts undo in the test process: each kind of change taken back byte for
// byte, one change after another, the question on a terminal, and nothing
// changed when the record or a file is not what the change left.
#include "console/undo_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "console/add_command.h"
#include "console/import_command.h"
#include "files/change_history.h"
#include "files/instance_lock.h"
#include "ledger/data_files.h"
#include "ledger/imported_record.h"
#include "monthly/monthly_command.h"
#include "monthly/monthly_posting.h"
#include "support/account_screens.h"
#include "support/collapsed_spaces.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "support/subcommand_fixture.h"
#include "terminal/change_command.h"
#include "terminal/message.h"

namespace {

// The files in the line ends the program writes, which are what undo puts back.
const std::string currentBefore =
    withProgramLineEnds(screens::ledgerFile("1 01/15/27 Pay t 2500\n2 01/16/27 food w -12.5\n"));
const std::string savingsBefore = withProgramLineEnds(screens::ledgerFile("1 01/01/27 Opening A 5000\n"));
const std::string listBefore = withProgramLineEnds("1 Rent A -450\n2 Pay t 1800\n" + screens::emptyMonthlyList);
const std::string noQuestion = "Nothing was taken back: accounts undo --yes takes it back.\n";

// Runs undo through the base's runCommand, on a household of two ledgers, a monthly list and a
// last-opened date. A test makes a change with change() or the menu's run(), takes it back with
// runCommand, and compares the files with the text they started from.
class UndoCommand : public SubcommandTest {
 protected:
  // The lambda reaches answers through this. The member is built after the base, which is fine
  // because the lambda only uses it when a test runs the command.
  UndoCommand()
      : SubcommandTest([this](Host& host, std::span<const std::string_view> arguments, std::ostream& out,
                              std::ostream& err, const OutputKind& outKind) {
          return undoCommand(host, arguments, out, err, outKind, answers, makeLockFileOnly);
        }) {}

  void SetUp() override {
    SubcommandTest::SetUp();
    writeFiles();
  }

  // Sets the four files back to their start. It leaves the change history and the record of
  // imported rows alone, so a loop that needs those fresh removes them itself. Today's stamp keeps
  // a start from posting anything.
  void writeFiles() {
    folder.write("current.txt", currentBefore);
    folder.write("savings.txt", savingsBefore);
    folder.write("monthtrans.txt", listBefore);
    folder.write("datestor.txt", todayStamp());
  }

  // A command that changes files, run as the command line runs it.
  int change(ChangingCommand command, std::vector<std::string_view> arguments) {
    // The command's own words are dropped, so commandOut and commandErr hold only what undo said.
    std::ostringstream out, err;
    return command(host, arguments, out, err, {}, makeLockFileOnly);
  }

  // The three files undo can change here, joined with a separator so that one comparison covers
  // them all. The last-opened date is left out because undo does not turn it back.
  std::string files() const {
    return folder.read("current.txt") + "=\n" + folder.read("savings.txt") + "=\n" + folder.read("monthtrans.txt");
  }

  std::string history() const { return folder.read(changeHistoryPath); }

  // What undo reads as the reply to its question; empty unless a test fills it.
  std::istringstream answers;
};

// One way of changing the files: make carries it out, and what must appear in undo's "The last
// change" and "Taken back" lines.
struct KindOfChange {
  const char* name;
  std::function<void()> make;
  std::string what;  // as the record names it
};

TEST_F(UndoCommand, TakesBackEachKindOfChangeByteForByte) {
  // Today is 01/31/27 in these tests, so a stamp in November 2026 is two months back, and the next
  // start posts.
  const std::string twoMonthsAgo = "11 30 26";
  const KindOfChange kinds[] = {
      {"the menu's add", [this] { run("3\nbus\nt\n-2.5\n7\n"); }, "option 3's add"},
      {"accounts add",
       [this] {
         // A failed ASSERT leaves only this lambda, not the test; the check after make() that the
         // files differ then stops a change that did nothing.
         ASSERT_EQ(change(addCommand, {"food", "t", "-45.50"}), 0);
       },
       "accounts add"},
      {"accounts add to savings",
       [this] {
         ASSERT_EQ(change(addCommand, {"--savings", "Interest", "A", "12.34"}), 0);
       },
       "accounts add"},
      {"a transfer of both ledgers",
       [this] {
         // This case needs a current account of its own, a single row of 3150, so the text
         // expected after undo differs from that of the other cases.
         folder.write("current.txt", withProgramLineEnds(screens::ledgerFile("1 01/15/27 Pay t 3150\n")));
         folder.write(changeHistoryPath, changeHistoryText({}));
         run("1\n7\n");
       },
       "option 1's transfer"},
      {"a start's posting",
       [&, this] {
         // Only the old stamp makes this start post; the 7 just closes the menu.
         folder.write("datestor.txt", twoMonthsAgo);
         run("7\n");
       },
       std::string(monthlyPostingChange)},
      {"option 4", [this] { run("4\n-30\n7\n"); }, "option 4's add"},
      {"accounts monthly add",
       [this] {
         ASSERT_EQ(change(monthlyCommand, {"add", "Gym", "w", "-20"}), 0);
       },
       "accounts monthly add"},
      {"accounts monthly stop",
       [this] {
         ASSERT_EQ(change(monthlyCommand, {"stop", "1"}), 0);
       },
       "accounts monthly stop 1"},
      {"an import of a statement",
       [this] {
         folder.write("bank.csv", "Date,Text,Amount\n2027-01-17,Bakery,-3.20\n2027-01-18,Shop,-45.50\n");
         // Both statement rows go to the current account as type food, who-code t; the heading
         // line is skipped.
         folder.write("bank.rules", "skip 1\nfields date,description,amount\naccount current\ntype food\nwho t\n");
         ASSERT_EQ(change(importCommand, {"bank.csv", "--rules", "bank.rules", "--commit"}), 0);
         // The import must have recorded its rows, or finding the record empty after undo would
         // prove nothing.
         ASSERT_NE(folder.read(importedRecordPath), importedRecordText({}));
       },
       "accounts import"},
  };
  for (const KindOfChange& kind : kinds) {
    SCOPED_TRACE(kind.name);
    writeFiles();
    // With the old history gone, the record holds this one change, and a single undo must leave it
    // empty.
    std::filesystem::remove(folder.path() / changeHistoryPath);
    kind.make();
    // Written out from the constants rather than read from the disk, so a fault in the set-up
    // cannot hide in both sides. The name is a char pointer, hence the std::string to compare its
    // text.
    const std::string before = kind.name == std::string("a transfer of both ledgers")
                                   ? withProgramLineEnds(screens::ledgerFile("1 01/15/27 Pay t 3150\n")) + "=\n" +
                                         savingsBefore + "=\n" + listBefore
                                   : currentBefore + "=\n" + savingsBefore + "=\n" + listBefore;
    // Without this, a change that did nothing would pass as perfectly taken back.
    ASSERT_NE(files(), before);
    // Read after the change, because a posting moves the stamp forward and undo must leave it
    // there.
    const std::string stamp = folder.read("datestor.txt");

    EXPECT_EQ(runCommand({"--yes"}), 0) << commandErr.str();

    EXPECT_EQ(files(), before);
    EXPECT_EQ(commandErr.str(), "");
    EXPECT_TRUE(commandOut.str().starts_with("The last change: " + kind.what + ".\n")) << commandOut.str();
    EXPECT_NE(commandOut.str().find("Taken back: " + kind.what + ".\n"), std::string::npos) << commandOut.str();
    // The emptied record stays as a file with no changes in it; it is not deleted.
    EXPECT_EQ(history(), withProgramLineEnds(changeHistoryText({})));
    EXPECT_EQ(folder.read("datestor.txt"), stamp);
    EXPECT_FALSE(folder.has("accounts.pending"));
    // The record of imported rows is taken back with the rows: empty, so the
    // statement's rows are new again.
    if (folder.has(importedRecordPath)) {
      EXPECT_EQ(folder.read(importedRecordPath), withProgramLineEnds(importedRecordText({})));
      std::filesystem::remove(folder.path() / importedRecordPath);
    }
  }
}

TEST_F(UndoCommand, ShowsTheLinesItTakesAwayAndPutsBack) {
  ASSERT_EQ(change(addCommand, {"food", "t", "-45.50"}), 0);
  ASSERT_EQ(change(monthlyCommand, {"stop", "1"}), 0);

  // Without --yes and without a terminal undo only shows the change and still succeeds; the run
  // after it finds the same change to take back.
  EXPECT_EQ(runCommand({}), 0);
  EXPECT_EQ(commandOut.str(),
            "The last change: accounts monthly stop 1.\n"
            "monthtrans.txt: 1 line taken away:\n"
            "  1 Pay t 1800\n"
            "monthtrans.txt: 2 lines put back:\n"
            "  1 Rent A -450\n"
            "  2 Pay t 1800\n" +
                noQuestion);

  EXPECT_EQ(runCommand({"--yes"}), 0);
  EXPECT_EQ(folder.read("monthtrans.txt"), listBefore);
  // The stop is already taken back, so the same command now reaches the add before it. The typed
  // -45.50 is shown as it was stored, -45.5.
  EXPECT_EQ(runCommand({"--yes"}), 0);
  EXPECT_EQ(commandOut.str(),
            "The last change: accounts add.\n"
            "current.txt: 1 line taken away:\n"
            "  3 01/31/27 food t -45.5\n"
            "Taken back: accounts add.\n"
            "Nothing more is recorded to take back.\n");
  EXPECT_EQ(files(), currentBefore + "=\n" + savingsBefore + "=\n" + listBefore);

  // An empty record is a failure, status 1, unlike a run that only shows a change.
  EXPECT_EQ(runCommand({"--yes"}), 1);
  EXPECT_EQ(commandOut.str(), "Nothing to take back.\n");
}

TEST_F(UndoCommand, RunAgainTakesBackTheChangeBeforeUntilTheOldestKept) {
  // Two more than the record keeps, so the first two adds, rows 3 and 4, can no longer be taken
  // back.
  const std::size_t changes = keptChanges + 2;
  for (std::size_t i = 0; i < changes; ++i) ASSERT_EQ(change(addCommand, {"bus", "t", "-1"}), 0);
  const std::string firstTwoAdded =
      withProgramLineEnds(screens::ledgerFile("1 01/15/27 Pay t 2500\n2 01/16/27 food w -12.5\n"
                                              "3 01/31/27 bus t -1\n4 01/31/27 bus t -1\n"));
  for (std::size_t i = 0; i < keptChanges; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(runCommand({"--yes"}), 0) << commandErr.str();
  }
  // The two oldest were dropped from the record: they stay.
  EXPECT_EQ(folder.read("current.txt"), firstTwoAdded);
  EXPECT_EQ(runCommand({"--yes"}), 1);
  EXPECT_EQ(commandOut.str(), "Nothing to take back.\n");
  EXPECT_EQ(folder.read("current.txt"), firstTwoAdded);
}

TEST_F(UndoCommand, RefusesWhenAFileIsNoLongerWhatTheChangeLeft) {
  ASSERT_EQ(change(addCommand, {"--savings", "Interest", "A", "12.34"}), 0);
  const std::string recorded = history();
  // The first edit turns 12.34 into 12.35, which a check of the size alone would miss. The second
  // already lacks the added row, yet it is refused too, since it is not what the change left.
  const std::string edits[] = {
      screens::ledgerFile("1 01/01/27 Opening A 5000\n2 01/31/27 Interest A 12.35\n"),  // same size
      screens::ledgerFile("1 01/01/27 Opening A 5000\n"),
  };
  for (const std::string& edited : edits) {
    SCOPED_TRACE(edited);
    folder.write("savings.txt", edited);
    // The empty word stands for no arguments: even showing the change is refused.
    for (std::string_view answer : {"", "--yes"}) {
      EXPECT_EQ(runCommand({answer.empty() ? std::vector<std::string_view>{} : std::vector{answer}}), 1);
      EXPECT_EQ(commandOut.str(), "");
      EXPECT_EQ(commandErr.str(), wrapMessage("accounts undo: savings.txt was changed since the last change the "
                                              "program made to it; nothing was taken back.\n"));
    }
    EXPECT_EQ(folder.read("savings.txt"), edited);
    EXPECT_EQ(history(), recorded);
  }
  // A file that is gone is refused as well, and undo must not create it again.
  std::filesystem::remove(folder.path() / "savings.txt");
  EXPECT_EQ(runCommand({"--yes"}), 1);
  EXPECT_FALSE(folder.has("savings.txt"));
}

TEST_F(UndoCommand, RefusesADamagedRecordNeverGuessingAtIt) {
  ASSERT_EQ(change(addCommand, {"food", "t", "-45.50"}), 0);
  const std::string whole = history();
  const std::string currentAfter = folder.read("current.txt");
  std::string changedByte = whole;
  // The name now reads durrent.txt: the record keeps its shape and length, and one letter is
  // wrong.
  changedByte[whole.find("current.txt")] = 'd';
  const std::string damaged[] = {
      whole.substr(0, whole.size() / 2),                   // cut short
      changedByte,                                         // one byte changed
      whole.substr(0, whole.rfind("checksum")),            // its checksum line gone
      "accounts.history 1\nchange x\nfile\nchecksum 0\n",  // not as written
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    folder.write(changeHistoryPath, text);
    EXPECT_EQ(runCommand({"--yes"}), 1);
    EXPECT_EQ(commandOut.str(), "");
    // The message is wrapped to the screen, so line breaks may fall anywhere. Collapsing them
    // makes the words comparable and turns the final line end into the space expected below.
    const std::string said = collapsedSpaces(commandErr.str());
    EXPECT_TRUE(said.starts_with("accounts undo: accounts.history is damaged")) << said;
    EXPECT_TRUE(said.ends_with("nothing was taken back. ")) << said;
    EXPECT_EQ(folder.read("current.txt"), currentAfter);
    // The damaged record is left as found, neither repaired nor started afresh.
    EXPECT_EQ(history(), text);
    // Nor is a change made on top of it.
    EXPECT_EQ(change(addCommand, {"bus", "t", "-1"}), 1);
    EXPECT_EQ(folder.read("current.txt"), currentAfter);
  }
}

TEST_F(UndoCommand, AsksOnATerminalAndOnlyShowsWithoutOne) {
  struct Case {
    const char* name;
    bool terminal;
    const char* answer;
    bool takenBack;
    std::string said;
  };
  // Only y takes the change back. At the end of input undo ends the question's line itself, hence
  // the extra line break. Without a terminal the waiting y must not count, and the hint about
  // --yes is shown instead.
  const Case cases[] = {
      {"answered y", true, "y\n", true, "Take it back? [y/N] Taken back: accounts add.\n"},
      {"answered n", true, "n\n", false, "Take it back? [y/N] Nothing was taken back.\n"},
      {"no answer", true, "", false, "Take it back? [y/N] \nNothing was taken back.\n"},
      {"without a terminal", false, "y\n", false, noQuestion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFiles();
    std::filesystem::remove(folder.path() / changeHistoryPath);
    ASSERT_EQ(change(addCommand, {"food", "t", "-45.50"}), 0);
    const std::string added = folder.read("current.txt");
    // str() replaces the text but keeps the stream's state; without clear() an end of input
    // reached in an earlier case would make the next read fail.
    answers.clear();
    answers.str(c.answer);

    // Declining is not an error: the status is 0 whether or not the change was taken back.
    EXPECT_EQ(runCommand({}, OutputKind{c.terminal}), 0);

    const std::string shown =
        "The last change: accounts add.\ncurrent.txt: 1 line taken away:\n  3 01/31/27 food t -45.5\n";
    // Only the start is compared, because taking back the last recorded change adds a line that
    // nothing more is recorded.
    EXPECT_TRUE(commandOut.str().starts_with(shown + c.said)) << commandOut.str();
    EXPECT_EQ(folder.read("current.txt"), c.takenBack ? currentBefore : added);
  }
}

TEST_F(UndoCommand, TakingBackAPostingKeepsTheMonthsCountedAsPosted) {
  folder.write("datestor.txt", "11 30 26");
  run("7\n");
  // The start must really have posted, or the checks below would pass on untouched files.
  ASSERT_NE(folder.read("current.txt"), currentBefore);

  EXPECT_EQ(runCommand({"--yes"}), 0);

  EXPECT_NE(commandOut.str().find("The months stay counted as posted: they will not be posted again.\n"),
            std::string::npos)
      << commandOut.str();
  EXPECT_EQ(folder.read("current.txt"), currentBefore);
  // A second start on the same day: had undo put the November stamp back, the two months would be
  // posted again here.
  run("7\n");
  EXPECT_EQ(folder.read("current.txt"), currentBefore);
}

// It shows without the lock, and takes back nothing while a menu holds it.
TEST_F(UndoCommand, IsRefusedWithTheMenusWordsWhileAMenuHoldsTheLock) {
  SKIP_WITHOUT_IN_PROCESS_LOCK();
  ASSERT_EQ(change(addCommand, {"food", "t", "-45.50"}), 0);
  const std::string added = folder.read("current.txt");
  const std::string recorded = history();
  // The test holds the lock itself, in the place of an open menu. The add above comes first so
  // that there is something to take back.
  ASSERT_EQ(lockInstance(host.disk, instanceLockPath).state, InstanceLock::taken);
  std::ostringstream out, err;
  const std::string_view yes[] = {"--yes"};
  // Called directly with lockInstance, since the fixture's runCommand passes makeLockFileOnly and
  // would not meet the held lock.
  EXPECT_EQ(undoCommand(host, yes, out, err, {}, answers, lockInstance), 1);
  EXPECT_TRUE(out.str().starts_with("The last change: accounts add.\n")) << out.str();
  EXPECT_EQ(err.str(), alreadyOpenMessage);
  EXPECT_EQ(folder.read("current.txt"), added);
  EXPECT_EQ(history(), recorded);
}

// What was shown is what is taken back: a change made while the question
// waited (another window's add) is refused, and nothing is taken back.
TEST_F(UndoCommand, RefusesWhenTheRecordChangedWhileItAsked) {
  ASSERT_EQ(change(addCommand, {"food", "t", "-45.50"}), 0);
  // An input that acts at the moment undo waits for its answer: the first read calls underflow,
  // which runs between once and then hands over "y". The change is thus made after the old one was
  // shown and before the answer arrives.
  struct AddWhileAsked : std::streambuf {
    std::function<void()> between;
    bool added = false;
    int_type underflow() override {
      if (!added) {
        added = true;
        between();
      }
      static char yes[] = "y\n";
      // The three pointers are the buffer's start, next character and end, so both characters are
      // ready. underflow returns the first without consuming it.
      setg(yes, yes, yes + 2);
      return traits_type::to_int_type(yes[0]);
    }
  } typing;
  typing.between = [this] { ASSERT_EQ(change(addCommand, {"bus", "w", "-2"}), 0); };
  std::istream asked(&typing);
  const std::string bothAdded =
      withProgramLineEnds(screens::ledgerFile("1 01/15/27 Pay t 2500\n2 01/16/27 food w -12.5\n"
                                              "3 01/31/27 food t -45.5\n4 01/31/27 bus w -2\n"));
  std::ostringstream out, err;

  EXPECT_EQ(undoCommand(host, {}, out, err, OutputKind{true}, asked, makeLockFileOnly), 1);

  // The second add is itself recorded, so it is the record that no longer matches what was shown,
  // and the message names accounts.history rather than the ledger.
  EXPECT_EQ(err.str(), wrapMessage("accounts undo: accounts.history was changed while the question was asked; "
                                   "nothing was taken back. Run it again to see the last change now.\n"));
  EXPECT_EQ(folder.read("current.txt"), bothAdded);
}

TEST_F(UndoCommand, NothingToTakeBackAndUsageErrors) {
  EXPECT_EQ(runCommand({"--yes"}), 1);
  EXPECT_EQ(commandOut.str(), "Nothing to take back.\n");
  // Looking for a change must not create the record.
  EXPECT_FALSE(folder.has(changeHistoryPath));

  // Words undo does not know end with status 2, apart from the 1 of a refusal. A number is one of
  // them: undo takes back one change a run.
  for (std::string_view word : {"--all", "2"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(runCommand({word}), 2);
    EXPECT_EQ(commandOut.str(), "");
    EXPECT_TRUE(commandErr.str().ends_with("accounts undo --help shows how it is used.\n")) << commandErr.str();
  }
  EXPECT_EQ(runCommand({"--help"}), 0);
  EXPECT_EQ(commandOut.str(), undoUsage);
}

}  // namespace
