// accounts add in the test process: the answers checked as option 3 checks
// them, the day given, the line added to the file byte for byte, the exit
// status, and nothing written on a refusal or when a file stands in the way.
#include "console/add_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/program.h"
#include "files/file_replace.h"
#include "files/instance_lock.h"
#include "files/system_message.h"
#include "support/account_screens.h"
#include "support/collapsed_spaces.h"
#include "support/expected_screens.h"
#include "support/refused_answers.h"
#include "support/subcommand_fixture.h"
#include "terminal/change_command.h"
#include "terminal/message.h"

namespace {

// An add that succeeds writes the older lines back too, and 12.50 comes back as 12.5, so this
// amount tells a rewritten file from an untouched one. The two lines here make the next number in
// current.txt 3.
const std::string currentBefore = screens::ledgerFile("1 01/15/27 food t 12.50\n2 01/16/27 Pay w 1800\n");
// One line against the two of current.txt: an add to savings gets number 2, which shows that each
// file is numbered on its own.
const std::string savingsBefore = screens::ledgerFile("1 01/01/27 Opening A 5000\n");
// Ends the errors about options, days and the count of words. A refused answer, such as a type
// with a space, gives its reason without this line.
const std::string seeHelp = "accounts add --help shows how it is used.\n";

// Starts each test with two whole ledgers. Writing them is a method of its own because the table
// test calls it again before each case; otherwise one case's added line would shift the next
// case's numbers.
class AddCommand : public SubcommandTest {
 protected:
  AddCommand() : SubcommandTest(withLockFileOnly(addCommand)) {}
  void SetUp() override {
    SubcommandTest::SetUp();
    writeFiles();
  }
  void writeFiles() {
    folder.write("current.txt", currentBefore);
    folder.write("savings.txt", savingsBefore);
  }
  // Compares the raw bytes, without allowing for the program's line ends, so a file saved again
  // with the same transactions would fail here as well, its 12.50 having become 12.5.
  void expectFilesAsBefore() {
    EXPECT_EQ(folder.read("current.txt"), currentBefore);
    EXPECT_EQ(folder.read("savings.txt"), savingsBefore);
  }
};

// One command line with its expected status, output and files. Status 0 is a success and 2 a
// command line that is refused; failures of the files themselves end with 1 and have their own
// tests below.
struct AddCase {
  const char* name;
  std::vector<std::string_view> arguments;
  int status;
  std::string out;
  std::string err;
  // Defaults to the untouched file, so a refusal needs no file text. The members are filled by
  // position: a case that expects a new savings.txt must also spell out current, as currentBefore.
  std::string current = currentBefore;  // the files after it
  std::string savings = savingsBefore;
};

TEST_F(AddCommand, AddsOneLineNumberedOnAndDatedAsAsked) {
  // Today is 2027-01-31 in these tests: that day is accepted with --date and 2027-02-01 is
  // refused. A negative amount such as -45.50 is taken as a word, not as an option, while a type
  // such as -x needs -- before it. Dates are typed YYYY-MM-DD but filed as MM/DD/YY, so 2000-02-29
  // becomes 02/29/00, and a day outside 2000 to 2099 could not be told from one inside.
  const AddCase cases[] = {
      {"today",
       {"food", "t", "-45.50"},
       0,
       "Added to current.txt: 3 01/31/27 food t -45.5\n",
       "",
       screens::ledgerFile("1 01/15/27 food t 12.5\n2 01/16/27 Pay w 1800\n3 01/31/27 food t -45.5\n")},
      {"savings, on its own numbering",
       {"--savings", "Interest", "A", "12.34"},
       0,
       "Added to savings.txt: 2 01/31/27 Interest A 12.34\n",
       "",
       currentBefore,
       screens::ledgerFile("1 01/01/27 Opening A 5000\n2 01/31/27 Interest A 12.34\n")},
      {"a late receipt, options after the words",
       {"food", "w", "-38.20", "--date", "2026-12-31"},
       0,
       "Added to current.txt: 3 12/31/26 food w -38.2\n",
       "",
       screens::ledgerFile("1 01/15/27 food t 12.5\n2 01/16/27 Pay w 1800\n3 12/31/26 food w -38.2\n")},
      {"a leap day and the first year",
       {"--date", "2000-02-29", "--savings", "Opening", "A", "100"},
       0,
       "Added to savings.txt: 2 02/29/00 Opening A 100\n",
       "",
       currentBefore,
       screens::ledgerFile("1 01/01/27 Opening A 5000\n2 02/29/00 Opening A 100\n")},
      {"today given as the day",
       {"--date", "2027-01-31", "--", "-x", "tomw", "-0.5"},
       0,
       "Added to current.txt: 3 01/31/27 -x tomw -0.5\n",
       "",
       screens::ledgerFile("1 01/15/27 food t 12.5\n2 01/16/27 Pay w 1800\n3 01/31/27 -x tomw -0.5\n")},
      {"an amount the files round",
       {"rent", "t", "15499.99"},
       0,
       "Added to current.txt: 3 01/31/27 rent t 15500\n" +
           wrapMessage("The amount 15499.99 is recorded as 15500: the files keep six significant digits.\n"),
       "",
       screens::ledgerFile("1 01/15/27 food t 12.5\n2 01/16/27 Pay w 1800\n3 01/31/27 rent t 15500\n")},
      {"not a day",
       {"--date", "2027-02-30", "food", "t", "1"},
       2,
       "",
       wrapMessage("accounts add: --date \"2027-02-30\" is not a day of the calendar written YYYY-MM-DD.\n") + seeHelp},
      {"after today",
       {"--date", "2027-02-01", "food", "t", "1"},
       2,
       "",
       "accounts add: --date \"2027-02-01\" is after today, 2027-01-31.\n" + seeHelp},
      {"before 2000",
       {"--date", "1999-12-31", "food", "t", "1"},
       2,
       "",
       wrapMessage("accounts add: --date \"1999-12-31\" is not within 2000 to 2099, the years the files' two-digit "
                   "years hold.\n") +
           seeHelp},
      {"after 2099",
       {"--date", "2100-01-01", "food", "t", "1"},
       2,
       "",
       wrapMessage("accounts add: --date \"2100-01-01\" is not within 2000 to 2099, the years the files' two-digit "
                   "years hold.\n") +
           seeHelp},
      {"a day written otherwise",
       {"--date", "01/05/27", "food", "t", "1"},
       2,
       "",
       wrapMessage("accounts add: --date \"01/05/27\" is not a day of the calendar written YYYY-MM-DD.\n") + seeHelp},
      {"no day",
       {"food", "t", "1", "--date"},
       2,
       "",
       "accounts add: --date needs a value: a day YYYY-MM-DD.\n" + seeHelp},
      {"two days",
       {"--date", "2027-01-02", "--date", "2027-01-03", "food", "t", "1"},
       2,
       "",
       "accounts add: --date is given twice.\n" + seeHelp},
      {"two words", {"food", "-45"}, 2, "", "accounts add: it takes three words, TYPE WHO AMOUNT, not 2.\n" + seeHelp},
      {"four words",
       {"food", "t", "-45", "now"},
       2,
       "",
       "accounts add: it takes three words, TYPE WHO AMOUNT, not 4.\n" + seeHelp},
      {"an unknown option",
       {"--current", "food", "t", "1"},
       2,
       "",
       "accounts add: unknown option \"--current\".\n" + seeHelp},
      {"a type with a space",
       {"food bill", "t", "1"},
       2,
       "",
       wrapMessage("accounts add: The type of payment must be one word, without spaces; the transaction was not "
                   "added.\n")},
      {"an empty who-code",
       {"food", "", "1"},
       2,
       "",
       wrapMessage("accounts add: Who made the payment must be one word, without spaces; the transaction was not "
                   "added.\n")},
      {"a control character",
       {"fo\x1b[2Jd", "t", "1"},
       2,
       "",
       wrapMessage("accounts add: The type of payment cannot hold a control character, such as Esc; the "
                   "transaction was not added.\n")},
      {"help", {"--help"}, 0, std::string(addUsage), ""},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts both ledgers back, so that each case counts on from the same two files whatever the
    // case before it added.
    writeFiles();
    EXPECT_EQ(runCommand(c.arguments), c.status);
    EXPECT_EQ(commandOut.str(), c.out);
    EXPECT_EQ(commandErr.str(), c.err);
    // A file the add wrote has the program's line ends, while an untouched one keeps those the
    // test gave it, so asLeft is handed the earlier text along with the expected one.
    EXPECT_EQ(folder.read("current.txt"), asLeft(c.current, currentBefore));
    // The status alone does not decide it: --help also ends with 0 but leaves no lock file.
    EXPECT_EQ(folder.read("savings.txt"), asLeft(c.savings, savingsBefore));
    // Only a change takes the lock; a refusal touches nothing.
    EXPECT_EQ(folder.has("accounts.lock"), c.status == 0 && c.out.starts_with("Added"));
    // The lock file stays behind after a successful add. Left there, it would make the check above
    // fail for the next refusal.
    std::filesystem::remove(folder.path() / "accounts.lock");
  }
}

// In a folder without the accounts' files, as when started in the wrong one,
// the add says that a new household starts there, as a start of the menu does.
// Standard output that takes nothing (a full disk): the added line is in the
// file and the status says so; a usage that was not shown is a failure.
TEST_F(AddCommand, AnOutputThatFailsLeavesTheStatusTellingWhatWasChanged) {
  // While badbit is set, nothing written to the stream gets through. It has to stay set for both
  // commands below.
  commandOut.setstate(std::ios::badbit);
  // Showing the usage is the whole task of --help, so losing the output means failure, status 1.
  EXPECT_EQ(runCommand({"--help"}), 1);
  expectFilesAsBefore();
  // Here the change is already in the file when the output fails. A status other than 0 would lead
  // a caller who repeats failed adds to record the payment twice.
  EXPECT_EQ(runCommand({"fuel", "w", "-60"}), 0);
  EXPECT_EQ(folder.read("current.txt"), withProgramLineEnds(screens::ledgerFile(
                                            "1 01/15/27 food t 12.5\n2 01/16/27 Pay w 1800\n3 01/31/27 fuel w -60\n")));
}

// With both ledgers gone, numbering starts at 1 and the add creates just the file it writes to, so
// current.txt is still absent afterwards. The notice goes to the error output, which leaves the
// result line alone on standard output.
TEST_F(AddCommand, InAFolderWithoutAccountsSaysANewHouseholdStarts) {
  std::filesystem::remove(folder.path() / "current.txt");
  std::filesystem::remove(folder.path() / "savings.txt");
  EXPECT_EQ(runCommand({"--savings", "Opening", "A", "5000"}), 0);
  EXPECT_EQ(commandOut.str(), "Added to savings.txt: 1 01/31/27 Opening A 5000\n");
  EXPECT_EQ(commandErr.str(), wrapMessage(noAccountsNotice(std::filesystem::current_path().string())));
  EXPECT_EQ(folder.read("savings.txt"), withProgramLineEnds("1 01/31/27 Opening A 5000\n" + screens::emptyLedger));
  EXPECT_FALSE(folder.has("current.txt"));
}

// Takes its cases from the shared list of refused answers and expects the same reason text, with
// the command's name in front and no pointer to the help.
TEST_F(AddCommand, RefusesTheAnswersOption3RefusesWithItsReasons) {
  for (const RefusedAnswer& answer : refusedAnswers()) {
    SCOPED_TRACE(std::string(answer.type) + " " + answer.who + " " + answer.amount);
    EXPECT_EQ(runCommand({answer.type, answer.who, answer.amount}), 2);
    EXPECT_EQ(commandOut.str(), "");
    EXPECT_EQ(commandErr.str(), wrapMessage("accounts add: " + answer.reason + "\n"));
    expectFilesAsBefore();
    // No lock file means that the answers are judged before the lock is taken, so a mistyped
    // amount does not depend on whether a menu is open.
    EXPECT_FALSE(folder.has("accounts.lock"));
  }
}

// The command line is correct in these cases and the file is at fault, so the status is 1, not 2.
TEST_F(AddCommand, AFileThatIsNotWholeOrCannotBeReadIsRefusedAndKept) {
  const struct {
    const char* name;
    std::string current;
    std::string why;
  } cases[] = {
      {"damaged", "1 01/15/27 food t 12abc\n" + screens::emptyLedger,
       "current.txt is damaged at line 1: the amount \"12abc\" is not a number"},
      {"cut short", "1 01/15/27 food t 12.5\n",
       "current.txt is damaged at line 1: the file ends without its closing line \"0 00/00/00 none n 0\""},
      {"text after the closing line", screens::emptyLedger + "1 01/15/27 food t 12.5\n",
       "current.txt is damaged at line 2: text follows the closing line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write("current.txt", c.current);
    EXPECT_EQ(runCommand({"food", "t", "1"}), 1);
    EXPECT_EQ(commandOut.str(), "");
    EXPECT_EQ(commandErr.str(),
              wrapMessage("accounts add: " + c.why + ". No transaction can be added until it is mended.\n"));
    // Compared without converting line ends: a damaged file must stay byte for byte as it was,
    // since its owner has to mend it.
    EXPECT_EQ(folder.read("current.txt"), c.current);
  }
  // The file must go first, because a directory cannot be created under a name that a file has.
  // The path then exists but cannot be read as a ledger, which must not be taken for a missing
  // file: that would start a new household.
  std::filesystem::remove(folder.path() / "current.txt");
  std::filesystem::create_directory(folder.path() / "current.txt");
  EXPECT_EQ(runCommand({"food", "t", "1"}), 1);
  // Only the start is compared, as the rest is the system's own reason, which differs between
  // platforms.
  EXPECT_TRUE(commandErr.str().starts_with("accounts add: current.txt could not be read: ")) << commandErr.str();
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "current.txt"));
}

TEST_F(AddCommand, IsRefusedWithTheMenusWordsWhileAMenuHoldsTheLock) {
  SKIP_WITHOUT_IN_PROCESS_LOCK();
  // The test itself takes the lock in place of a menu, so the add has to be refused by a lock held
  // within its own process.
  ASSERT_EQ(lockInstance(host.disk, instanceLockPath).state, InstanceLock::taken);
  std::ostringstream out, err;
  const std::string_view arguments[] = {"food", "t", "1"};
  // Calls runAdd directly with its own streams, rather than through the fixture's runCommand,
  // while the lock taken above is still held.
  EXPECT_EQ(runAdd(host, arguments, out, err, {}), 1);
  EXPECT_EQ(out.str(), "");
  // The whole text must match, without the "accounts add: " that starts the command's other
  // errors.
  EXPECT_EQ(err.str(), alreadyOpenMessage);
  expectFilesAsBefore();
}

TEST_F(AddCommand, CompletesAWaitingChangeFirstOrRefusesNamingIt) {
  // A transfer whose savings rename failed: both new versions wait.
  const std::string currentNew =
      screens::ledgerFile("1 01/15/27 food t 12.5\n2 01/16/27 Pay w 1800\n3 01/20/27 Trans A -100\n");
  const std::string savingsNew = screens::ledgerFile("1 01/01/27 Opening A 5000\n2 01/20/27 Trans A 100\n");
  // Steps are counted from 1, so number 0 makes none of them fail: this first run goes through and
  // serves to record the steps.
  seam.failStepNumber(StepKind::change, 0);
  const PiecewiseReplacement change[] = {{"current.txt", wholeText(currentNew)},
                                         {"savings.txt", wholeText(savingsNew)}};
  ASSERT_TRUE(replaceFilesPiecewise(host.disk, change).done());
  const std::vector<StepRecord> steps = seam.recordedSteps(StepKind::change);
  seam.resetSteps();
  // The recording run really replaced both files. The old versions are put back so that the second
  // run starts from the same state and takes the same steps.
  folder.write("current.txt", currentBefore);
  folder.write("savings.txt", savingsBefore);
  // Stays 0 if no rename of savings.txt is found. That must stop the test, since failing step 0
  // would let the change succeed and leave nothing waiting.
  std::size_t savingsRename = 0;
  // The index counts from 0 and the steps from 1, hence i + 1: a rename found at index 5 is step
  // 6.
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i].step == FileStep::rename && steps[i].target.ends_with("savings.txt")) savingsRename = i + 1;
  ASSERT_NE(savingsRename, 0u);
  seam.failStepNumber(StepKind::change, static_cast<int>(savingsRename));
  const auto recorded = replaceFilesPiecewise(host.disk, change);
  seam.resetSteps();
  // The change must have failed after its list was saved; a failure before that would leave
  // nothing for the add to complete.
  ASSERT_TRUE(recorded.failed() && recorded.problem().recorded);

  EXPECT_EQ(runCommand({"--savings", "Interest", "A", "3"}), 0);
  EXPECT_EQ(commandErr.str(), "");
  EXPECT_EQ(folder.read("current.txt"), withProgramLineEnds(currentNew));
  EXPECT_EQ(folder.read("savings.txt"),
            withProgramLineEnds(
                screens::ledgerFile("1 01/01/27 Opening A 5000\n2 01/20/27 Trans A 100\n3 01/31/27 Interest A 3\n")));
  EXPECT_FALSE(folder.has("accounts.pending"));

  // A list that cannot be understood stops the add, because going on could write over a file that
  // the waiting change still concerns. The message must name the file, so that the user knows what
  // stands in the way.
  folder.write("accounts.pending", "a list the program did not write\n");
  EXPECT_EQ(runCommand({"food", "t", "1"}), 1);
  EXPECT_EQ(commandOut.str(), "");
  EXPECT_NE(commandErr.str().find("accounts.pending"), std::string::npos) << commandErr.str();
  EXPECT_NE(commandErr.str().find("nothing was changed"), std::string::npos) << commandErr.str();
  EXPECT_EQ(folder.read("current.txt"), withProgramLineEnds(currentNew));
}

// Counts the steps of one undisturbed add, then repeats the add once for each step with that step
// failing. Whichever one fails, current.txt must hold either its old text or the complete new one,
// and the status and message must say which.
TEST_F(AddCommand, AFailureAtEveryChangeStepLeavesTheOldFileOrTheNewAndSaysWhich) {
  seam.failStepNumber(StepKind::change, 0);
  ASSERT_EQ(runCommand({"food", "t", "-5"}), 0);
  const std::string currentAfter = folder.read("current.txt");
  const std::vector<StepRecord> steps = seam.recordedSteps(StepKind::change);
  seam.resetSteps();
  // Guards the loop below: with few or no steps recorded it would pass while testing next to
  // nothing.
  ASSERT_GE(steps.size(), 4u);
  bool sawRefused = false, sawRecorded = false;
  for (std::size_t number = 1; number <= steps.size(); ++number) {
    SCOPED_TRACE("step " + std::to_string(number));
    // Just current.txt is put back, as an add without --savings does not write to savings.txt.
    folder.write("current.txt", currentBefore);
    seam.failStepNumber(StepKind::change, static_cast<int>(number));
    const int status = runCommand({"food", "t", "-5"});
    // Ends the planned failure before the checks, because completing the recorded change below
    // takes steps of its own that must succeed.
    seam.resetSteps();
    if (status == 0) {
      // Only the folder's flush after the rename, which changes nothing if it fails.
      EXPECT_EQ(steps[number - 1].step, FileStep::folderFlush);
      EXPECT_EQ(folder.read("current.txt"), currentAfter);
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(commandOut.str(), "");
      // Messages are wrapped, so a line break may fall inside a phrase that is looked for.
      // Collapsing turns the breaks into spaces, the final one too, which is why the endings
      // expected below close with a space.
      const std::string said = collapsedSpaces(commandErr.str());
      EXPECT_TRUE(said.starts_with("accounts add: ")) << said;
      EXPECT_NE(said.find(failedStepReason()), std::string::npos) << said;
      // With the record of changes the add is a change of two files: once
      // their list is saved, it is made, and the next start completes it.
      if (said.ends_with("; the change is recorded in accounts.pending and will be completed at the next start. ")) {
        sawRecorded = true;
        // Stands for the next start: an empty optional means that no problem was met, and the file
        // must then equal the one from the undisturbed add.
        EXPECT_EQ(finishPendingReplacements(host.disk).asOptional(), std::nullopt);
        EXPECT_EQ(folder.read("current.txt"), currentAfter);
      } else {
        sawRefused = true;
        EXPECT_TRUE(said.ends_with("; the transaction was not added. ")) << said;
        EXPECT_EQ(folder.read("current.txt"), currentBefore);
      }
    }
    // Whatever the outcome, neither current.txt.new nor accounts.pending may be left behind. The
    // history and lock files are there from the first, undisturbed add on.
    EXPECT_EQ(folder.listing(), "accounts.history\naccounts.lock\ncurrent.txt\nsavings.txt\n");
  }
  // The loop accepts either kind of failure at a step, so without these two checks it would still
  // pass if one kind no longer occurred.
  EXPECT_TRUE(sawRefused);
  EXPECT_TRUE(sawRecorded);
}

}  // namespace
