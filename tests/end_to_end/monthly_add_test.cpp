/*
 * Drives menu selection 4, which adds a standing order to monthtrans.txt, through whole runs of
 * the program. A run gets "4", an amount and "7"; its output is compared with the text session()
 * builds, and the list is then read back from the folder. Accepted amounts must land before the
 * end marker with the next number, while a refused amount, a failed save or a damaged list must
 * leave the file as it was and bring the menu back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "terminal/message.h"
#include "support/date_stamps.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"

namespace {

// GCC 12 warns falsely when a literal is joined to a temporary string in Release.
const std::string inTheWay = folderInTheWayReason();

// Ends without a line break, since typed input does not appear in the captured output. An accepted
// amount is therefore expected as kPrompt + "\n", while the refusal brings its own leading line
// break.
const std::string kPrompt =
    "insert the amount (if you are deducting from \nthis account press - before entering the value): ";
const std::string kRefusal =
    wrapMessage("\nThe amount must be a number, such as 12.50 or -45; the monthly transaction was not added.\n");

class MonthlyAdd : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.write("current.txt", screens::emptyLedger);
    folder.write("savings.txt", screens::emptyLedger);
    folder.write("monthtrans.txt", screens::emptyMonthlyList);
    // With today's stamp no month has passed, so the start posts nothing and the changes a test
    // finds come from selection 4 alone.
    folder.write("datestor.txt", stamps::today());
  }

  // The whole output of a run in the same month: the start, one menu per
  // screen shown, and the closing sequence after the last menu.
  static std::string session(std::initializer_list<std::string> screensShown) {
    // For one screen this gives start, menu, screen, menu, closing: the second menu shows that the
    // program went on after the screen and took the 7.
    std::string text = screens::start(0);
    for (const std::string& screen : screensShown) text += screens::menu() + screen;
    return text + screens::menu() + screens::closing();
  }

  TempFolder folder;
};

TEST_F(MonthlyAdd, AddsStandingOrdersBeforeTheEndMarker) {
  const ProgramRun first = runProgram(folder.path(), "4\n-450\n7\n");

  EXPECT_EQ(first.exitStatus, 1);
  EXPECT_EQ(first.output, session({kPrompt + "\n"}));
  EXPECT_EQ(folder.read("monthtrans.txt"), withProgramLineEnds("1 STO A -450\n0 none n 0  \n"));

  // Runs on the file the first run left, so the new entry must be numbered 2 and stand between
  // entry 1 and the end marker.
  const ProgramRun second = runProgram(folder.path(), "4\n25.75\n7\n");

  EXPECT_EQ(second.output, session({kPrompt + "\n"}));
  EXPECT_EQ(folder.read("monthtrans.txt"), withProgramLineEnds("1 STO A -450\n2 STO A 25.75\n0 none n 0  \n"));
  // Adding a standing order only changes the list; nothing is posted to the ledger at that moment.
  EXPECT_EQ(folder.read("current.txt"), screens::emptyLedger);
  EXPECT_EQ(folder.listing(), screens::programFiles);
}

TEST_F(MonthlyAdd, RefusesAnAmountThatIsNotWhollyANumberAndTheMenuGoesOn) {
  const std::string list = "1 STO A -450\n" + screens::emptyMonthlyList;
  // After "12abc 3" the 3 must be dropped with the rest of the line, not
  // taken as the next menu selection.
  for (const char* amount : {"abc", "12abc", "nan", "inf", "1e39", "12abc 3"}) {
    SCOPED_TRACE(amount);
    folder.write("monthtrans.txt", list);

    const ProgramRun refused = runProgram(folder.path(), "4\n" + std::string(amount) + "\n7\n");

    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.output, session({kPrompt + kRefusal}));
    // The list is expected with the very line ends the test wrote, so a rewrite with the same
    // entries would fail here on Windows.
    EXPECT_EQ(folder.read("monthtrans.txt"), list);
  }

  // A refusal must not spoil the next try in the same run: the second 4 asks again, and its entry
  // gets number 2 because the refused one used up no number.
  const ProgramRun retried = runProgram(folder.path(), "4\nabc\n4\n-35.5\n7\n");

  EXPECT_EQ(retried.output, session({kPrompt + kRefusal, kPrompt + "\n"}));
  EXPECT_EQ(folder.read("monthtrans.txt"),
            withProgramLineEnds("1 STO A -450\n2 STO A -35.5\n" + screens::emptyMonthlyList));
}

TEST_F(MonthlyAdd, AMissingListIsEmptyAndIsCreatedByTheFirstEntry) {
  std::filesystem::remove(folder.path() / "monthtrans.txt");

  const ProgramRun refused = runProgram(folder.path(), "4\nabc\n7\n");

  EXPECT_EQ(refused.output, session({kPrompt + kRefusal}));
  // A refused amount must not create the file either; only an entry that is really added does.
  EXPECT_FALSE(folder.has("monthtrans.txt"));

  const ProgramRun added = runProgram(folder.path(), "4\n-450\n7\n");

  EXPECT_EQ(added.output, session({kPrompt + "\n"}));
  EXPECT_EQ(folder.read("monthtrans.txt"), withProgramLineEnds("1 STO A -450\n0 none n 0  \n"));
}

TEST_F(MonthlyAdd, AFailedSaveLeavesTheListAsItWas) {
  const std::string list = "1 STO A -450\n" + screens::emptyMonthlyList;
  folder.write("monthtrans.txt", list);
  // A folder in the way of the list's temporary file makes the save fail.
  std::filesystem::create_directory(folder.path() / "monthtrans.txt.new");

  const ProgramRun run = runProgram(folder.path(), "4\n25.75\n7\n");

  EXPECT_EQ(run.output, session({kPrompt + wrapMessage("\nmonthtrans.txt.new is in the way and could not be removed: " +
                                                       inTheWay + "; the monthly transaction was not added.\n")}));
  // The new list goes to monthtrans.txt.new first, so a failure there leaves monthtrans.txt itself
  // untouched.
  EXPECT_EQ(folder.read("monthtrans.txt"), list);
}

TEST_F(MonthlyAdd, ADamagedListIsNeverRewritten) {
  const std::string damaged = "1 STO AB -450\n0 none n 0  \n";
  folder.write("monthtrans.txt", damaged);

  // No amount is given, because the damage is reported before the prompt; the 7 is then read as
  // the next menu selection. If the program asked for an amount first, it would take the 7 for it.
  const ProgramRun run = runProgram(folder.path(), "4\n7\n");

  EXPECT_EQ(run.output, session({wrapMessage("monthtrans.txt is damaged at line 1: the who-code \"AB\" is not a single "
                                             "character. No monthly transaction can be added until it is mended.\n")}));
  EXPECT_EQ(folder.read("monthtrans.txt"), damaged);
}

}  // namespace
