// accounts monthly in the test process: the list with its exact monthly sum,
// a named entry added, an entry stopped and the rest numbered again, the
// exit status, and the file byte for byte, untouched on a refusal.
#include "monthly/monthly_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/file_replace.h"
#include "files/instance_lock.h"
#include "files/system_message.h"
#include "support/collapsed_spaces.h"
#include "support/expected_screens.h"
#include "support/refused_answers.h"
#include "support/subcommand_fixture.h"
#include "terminal/change_command.h"
#include "terminal/message.h"

namespace {

// The 1800.10 is spelled as a rewrite would not spell it: a saved list has 1800.1. A comparison
// with this text therefore shows that the file was not written at all, not merely that its entries
// are the same.
const std::string listBefore = "1 STO A -450\n2 Pay t 1800.10\n3 Gym w -0.2\n" + screens::emptyMonthlyList;
// Ends the messages about wrongly formed commands. Refusals over a value, such as an unknown entry
// number or a long who-code, come without it.
const std::string seeHelp = "accounts monthly --help shows how it is used.\n";

// Gives the tests a folder whose standing list is listBefore; a test that needs another list
// overwrites the file before running the command.
class MonthlyCommand : public SubcommandTest {
 protected:
  MonthlyCommand() : SubcommandTest(withLockFileOnly(monthlyCommand)) {}
  void SetUp() override {
    SubcommandTest::SetUp();
    folder.write("monthtrans.txt", listBefore);
  }
};

struct MonthlyCase {
  const char* name;
  std::string list;
  std::vector<std::string_view> arguments;
  // Across these tests 0 means the command did its work, 2 that its words were refused, and 1 that
  // something else stood in the way, such as damage, a held lock or a failed step.
  int status;
  std::string out;
  std::string err;
  std::string listAfter = {};  // empty: as it was
};

// Adding and stopping treat hand-made numbers differently. An added entry gets the count plus one
// and leaves the others alone, so a list numbered 7, 3 gains a second 3. Stopping takes N as a
// position, not the number written in the file: in the list 7, 3, 9, stop 1 removes the entry
// numbered 7 and renumbers the rest from 1. The sum in the first case is exact: -450 + 1800.1 -
// 0.2 = 1349.9.
TEST_F(MonthlyCommand, ListsAddsAndStops) {
  const MonthlyCase cases[] = {
      {"the list and its exact sum",
       listBefore,
       {},
       0,
       "Num  Type           Who Amount\n"
       "1    STO            A   -450\n"
       "2    Pay            t   1800.1\n"
       "3    Gym            w   -0.2\n"
       "Each month they add up to 1349.9.\n",
       ""},
      {"an empty list",
       screens::emptyMonthlyList,
       {},
       0,
       "There are no standing monthly transactions in monthtrans.txt.\n",
       ""},
      {"a damaged list shows what comes before the damage",
       "1 Rent A -450\n2 Pay t 18x\n" + screens::emptyMonthlyList,
       {},
       0,
       "Num  Type           Who Amount\n1    Rent           A   -450\nEach month they add up to -450.\n",
       wrapMessage("Warning: monthtrans.txt is damaged at line 2: the amount \"18x\" is not a number. Only the "
                   "transactions before it are shown.\n")},
      {"add, numbered m + 1",
       listBefore,
       {"add", "Rent", "A", "-1200"},
       0,
       "Added to monthtrans.txt: 4 Rent A -1200\n",
       "",
       "1 STO A -450\n2 Pay t 1800.1\n3 Gym w -0.2\n4 Rent A -1200\n" + screens::emptyMonthlyList},
      {"add to a list numbered by hand",
       "7 STO A -450\n3 Pay t 1800\n" + screens::emptyMonthlyList,
       {"add", "Rent", "A", "-1200"},
       0,
       "Added to monthtrans.txt: 3 Rent A -1200\n",
       "",
       "7 STO A -450\n3 Pay t 1800\n3 Rent A -1200\n" + screens::emptyMonthlyList},
      {"add a who-code of two bytes",
       listBefore,
       {"add", "Rent", "tw", "-1200"},
       2,
       "",
       wrapMessage("accounts monthly: Who made the payment can be at most 1 byte in the file (an accented letter "
                   "may take two); the monthly transaction was not added.\n")},
      {"add without its amount",
       listBefore,
       {"add", "Rent", "A"},
       2,
       "",
       "accounts monthly: add takes three words, TYPE WHO AMOUNT, not 2.\n" + seeHelp},
      {"stop the second, the rest numbered again",
       listBefore,
       {"stop", "2"},
       0,
       "Stopped in monthtrans.txt: 2 Pay t 1800.1\nThe rest are numbered 1 to 2.\n",
       "",
       "1 STO A -450\n2 Gym w -0.2\n" + screens::emptyMonthlyList},
      {"stop in a list numbered by hand",
       "7 STO A -450\n3 Pay t 1800\n9 Gym w -5\n" + screens::emptyMonthlyList,
       {"stop", "1"},
       0,
       "Stopped in monthtrans.txt: 1 STO A -450\nThe rest are numbered 1 to 2.\n",
       "",
       "1 Pay t 1800\n2 Gym w -5\n" + screens::emptyMonthlyList},
      {"stop one of two",
       "1 STO A -450\n2 Pay t 1800\n" + screens::emptyMonthlyList,
       {"stop", "1"},
       0,
       "Stopped in monthtrans.txt: 1 STO A -450\nThe one left is number 1.\n",
       "",
       "1 Pay t 1800\n" + screens::emptyMonthlyList},
      {"stop the last one",
       "1 STO A -450\n" + screens::emptyMonthlyList,
       {"stop", "1"},
       0,
       "Stopped in monthtrans.txt: 1 STO A -450\nNo standing monthly transaction is left.\n",
       "",
       screens::emptyMonthlyList},
      {"stop one that is not there",
       listBefore,
       {"stop", "4"},
       2,
       "",
       wrapMessage("accounts monthly: there is no entry 4: monthtrans.txt holds 3 entries; nothing was stopped.\n")},
      {"stop 0",
       listBefore,
       {"stop", "0"},
       2,
       "",
       "accounts monthly: stop takes the number of an entry, such as 2, not \"0\".\n" + seeHelp},
      {"stop a word",
       listBefore,
       {"stop", "rent"},
       2,
       "",
       "accounts monthly: stop takes the number of an entry, such as 2, not \"rent\".\n" + seeHelp},
      {"stop two",
       listBefore,
       {"stop", "1", "2"},
       2,
       "",
       "accounts monthly: stop takes one number N, not 2 words.\n" + seeHelp},
      {"another word",
       listBefore,
       {"remove", "1"},
       2,
       "",
       "accounts monthly: it takes add or stop, not \"remove\".\n" + seeHelp},
      {"an unknown option", listBefore, {"--all"}, 2, "", "accounts monthly: unknown option \"--all\".\n" + seeHelp},
      {"help", listBefore, {"--help"}, 0, std::string(monthlyUsage), ""},
  };
  for (const MonthlyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, because the case before may have changed the list.
    folder.write("monthtrans.txt", c.list);
    EXPECT_EQ(runCommand(c.arguments), c.status);
    EXPECT_EQ(commandOut.str(), c.out);
    EXPECT_EQ(commandErr.str(), c.err);
    // An untouched list is compared with the very bytes written above; a changed one has gone
    // through the program's writer and so carries its line ends.
    EXPECT_EQ(folder.read("monthtrans.txt"), c.listAfter.empty() ? c.list : withProgramLineEnds(c.listAfter));
    // Changing the standing list must not create a ledger; posting is left to the next start.
    EXPECT_FALSE(folder.has("current.txt"));
  }
}

// Takes the refused amounts from the table shared with the menu, so that both ways of entering an
// amount refuse the same ones for the same reasons.
TEST_F(MonthlyCommand, AddRefusesTheAmountsOption3Refuses) {
  for (const RefusedAnswer& answer : refusedAnswers()) {
    if (answer.refused != RefusedAnswer::Refused::amount) continue;
    SCOPED_TRACE(answer.amount);
    std::string reason = answer.reason;
    // 15 is the length of \"the transaction\". Every amount reason in the shared table must
    // contain that phrase: if find() came back empty-handed, replace() would throw
    // std::out_of_range.
    reason.replace(reason.find("the transaction"), 15, "the monthly transaction");
    EXPECT_EQ(runCommand({"add", "Rent", "A", answer.amount}), 2);
    EXPECT_EQ(commandErr.str(), wrapMessage("accounts monthly: " + reason + "\n"));
    EXPECT_EQ(folder.read("monthtrans.txt"), listBefore);
    // No lock file exists, so the amount is refused before the command takes the lock.
    EXPECT_FALSE(folder.has("accounts.lock"));
  }
}

// Standard output that takes nothing (a full disk): a listing or a usage not
// shown is a failure; a stop is made and its status says so.
TEST_F(MonthlyCommand, AnOutputThatFailsLeavesTheStatusTellingWhatWasChanged) {
  // The stream stays bad for all the runs below.
  commandOut.setstate(std::ios::badbit);
  EXPECT_EQ(runCommand({}), 1);
  EXPECT_EQ(runCommand({"--help"}), 1);
  EXPECT_EQ(folder.read("monthtrans.txt"), listBefore);
  // The list is changed before the message fails, so the status has to be 0: a failure status
  // would invite a second stop, which would remove another entry.
  EXPECT_EQ(runCommand({"stop", "1"}), 0);
  EXPECT_EQ(folder.read("monthtrans.txt"),
            withProgramLineEnds("1 Pay t 1800.1\n2 Gym w -0.2\n" + screens::emptyMonthlyList));
}

TEST_F(MonthlyCommand, ADamagedListIsNeitherAddedToNorStopped) {
  // The who-code \"tw\" has one byte too many for this list. A listing could still show the first
  // entry, but a rewrite from what was read would lose everything from the damage on, so both
  // changes are refused.
  const std::string damaged = "1 STO A -450\n2 Pay tw 1800\n" + screens::emptyMonthlyList;
  folder.write("monthtrans.txt", damaged);
  for (const std::vector<std::string_view>& arguments :
       {std::vector<std::string_view>{"add", "Rent", "A", "-1"}, std::vector<std::string_view>{"stop", "1"}}) {
    EXPECT_EQ(runCommand(arguments), 1);
    // The message is wrapped to lines, so spaces are collapsed before looking for phrases that a
    // line break might split.
    EXPECT_TRUE(collapsedSpaces(commandErr.str()).starts_with("accounts monthly: monthtrans.txt is damaged at line 2"))
        << commandErr.str();
    EXPECT_NE(collapsedSpaces(commandErr.str()).find("No monthly transaction can be changed until it is mended."),
              std::string::npos);
    EXPECT_EQ(folder.read("monthtrans.txt"), damaged);
  }
}

TEST_F(MonthlyCommand, IsRefusedWithTheMenusWordsWhileAMenuHoldsTheLock) {
  SKIP_WITHOUT_IN_PROCESS_LOCK();
  // The test takes the lock itself, in the same process, to stand in for an open menu. It is still
  // held when the list is read at the end.
  ASSERT_EQ(lockInstance(host.disk, instanceLockPath).state, InstanceLock::taken);
  for (const std::vector<std::string_view>& arguments :
       {std::vector<std::string_view>{"add", "Rent", "A", "-1"}, std::vector<std::string_view>{"stop", "1"}}) {
    std::ostringstream out, err;
    // Both changes are well formed, so the status is 1 and not 2: the same command can succeed
    // once the menu is closed.
    EXPECT_EQ(runMonthly(host, arguments, out, err, {}), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), alreadyOpenMessage);
  }
  // The list only reads, as the report does.
  std::ostringstream out, err;
  // Listing needs no lock, so it works and gives the full sum while the changes above were turned
  // away.
  EXPECT_EQ(runMonthly(host, {}, out, err, {}), 0);
  EXPECT_TRUE(out.str().ends_with("Each month they add up to 1349.9.\n")) << out.str();
  EXPECT_EQ(folder.read("monthtrans.txt"), listBefore);
}

// One run without failures records the steps a change takes, and then the command is run once for
// each step with that step failing. The list must afterwards be the old or the new one, never a
// mixture.
TEST_F(MonthlyCommand, AFailureAtEveryChangeStepLeavesTheOldListOrTheNew) {
  for (const std::vector<std::string_view>& arguments :
       {std::vector<std::string_view>{"add", "Rent", "A", "-1"}, std::vector<std::string_view>{"stop", "1"}}) {
    SCOPED_TRACE(arguments.front());
    folder.write("monthtrans.txt", listBefore);
    // Steps are counted from 1, so 0 makes none fail while they are still recorded.
    seam.failStepNumber(StepKind::change, 0);
    ASSERT_EQ(runCommand(arguments), 0);
    const std::string listAfter = folder.read("monthtrans.txt");
    // Copied before the reset, since the loop needs both the number of steps and their kinds.
    const std::vector<StepRecord> steps = seam.recordedSteps(StepKind::change);
    seam.resetSteps();
    for (std::size_t number = 1; number <= steps.size(); ++number) {
      SCOPED_TRACE("step " + std::to_string(number));
      // The old list is put back so that each failure meets the same starting state.
      folder.write("monthtrans.txt", listBefore);
      seam.failStepNumber(StepKind::change, static_cast<int>(number));
      const int status = runCommand(arguments);
      // Stops the failures before the checks, as finishing a pending change below takes steps of
      // its own.
      seam.resetSteps();
      if (status == 0) {
        // The one failure the command may survive with status 0 is the folder flush; the new list
        // must then be in place. The recorded steps start at index 0, hence number - 1.
        EXPECT_EQ(steps[number - 1].step, FileStep::folderFlush);
        EXPECT_EQ(folder.read("monthtrans.txt"), listAfter);
      } else {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(commandOut.str(), "");
        const std::string said = collapsedSpaces(commandErr.str());
        EXPECT_NE(said.find(failedStepReason()), std::string::npos);
        // Recorded in the waiting list with the record of changes, it is made.
        if (said.find("recorded in accounts.pending") != std::string::npos) {
          // Once the change is recorded as pending, it counts as decided although the command
          // reported failure: finishing it must lead to the new list.
          EXPECT_EQ(finishPendingReplacements(host.disk).asOptional(), std::nullopt);
          EXPECT_EQ(folder.read("monthtrans.txt"), listAfter);
        } else {
          // Without such a record the failed change must have left no trace in the list.
          EXPECT_EQ(folder.read("monthtrans.txt"), listBefore);
        }
      }
      // Checked on every path, after any pending change is finished: no pending record and no
      // temporary file may remain.
      EXPECT_EQ(folder.listing(), "accounts.history\naccounts.lock\nmonthtrans.txt\n");
    }
  }
}

TEST_F(MonthlyCommand, AStartPostsANamedEntryUnderItsOwnTypeAndWhoCode) {
  folder.write("monthtrans.txt", screens::emptyMonthlyList);
  folder.write("current.txt", screens::emptyLedger);
  folder.write("savings.txt", screens::emptyLedger);
  // The last start lies in December 2026 and the postings below are dated January 2027, one
  // calendar month later, so each entry is posted once.
  folder.write("datestor.txt", "12 05 26");
  ASSERT_EQ(runCommand({"add", "Rent", "t", "-450"}), 0);
  ASSERT_EQ(runCommand({"add", "Pay", "w", "1800"}), 0);
  // The command posts nothing; the next start does.
  EXPECT_EQ(folder.read("current.txt"), screens::emptyLedger);
  run("7\n");
  // The entries are posted in list order, with their own type and who-code, and take the ledger's
  // numbers from 1.
  EXPECT_EQ(folder.read("current.txt"),
            withProgramLineEnds("1 01/31/27 Rent t -450\n2 01/31/27 Pay w 1800\n" + screens::emptyLedger));
}

TEST_F(MonthlyCommand, InAFolderWithoutAccountsSaysANewHouseholdStarts) {
  // The fixture's list was the household's only account file here, so removing it leaves a folder
  // without accounts.
  std::filesystem::remove(folder.path() / "monthtrans.txt");
  EXPECT_EQ(runCommand({"add", "Rent", "A", "-450"}), 0);
  EXPECT_EQ(commandOut.str(), "Added to monthtrans.txt: 1 Rent A -450\n");
  // The notice goes to the error stream and does not change the status: the entry is added, and
  // the list is created with it as number 1.
  EXPECT_EQ(commandErr.str(), wrapMessage(noAccountsNotice(std::filesystem::current_path().string())));
  EXPECT_EQ(folder.read("monthtrans.txt"), withProgramLineEnds("1 Rent A -450\n" + screens::emptyMonthlyList));
}

}  // namespace
