// Menu selection 4 through the whole program in the test process: standing
// orders added before the list's end marker, refused amounts, a missing list
// and a damaged one. A save that fails is in tests/console/save_faults_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/household.h"
#include "support/program_runner.h"
#include "support/screen_fixture.h"
#include "terminal/message.h"

namespace {

const std::string& kPrompt = screens::amountPrompt;
const std::string& kRefusal = screens::monthlyRefused;

class MonthlyAdd : public HouseholdScreen {
 protected:
  // The stamp says the last start was today, so no month is due at a start. Without it, the
  // standing orders that one run adds could be posted to current.txt by the next. It is written
  // after the base's SetUp so that it is what the test finds.
  void SetUp() override {
    HouseholdScreen::SetUp();
    folder.write("datestor.txt", todayStamp());
  }
};

TEST_F(MonthlyAdd, AddsStandingOrdersBeforeTheEndMarker) {
  const ProgramRun first = run("4\n-450\n7\n");

  EXPECT_EQ(first.exitStatus, 1);
  EXPECT_EQ(first.output, screens::session({kPrompt + "\n"}));
  EXPECT_EQ(folder.read("monthtrans.txt"), withProgramLineEnds("1 STO A -450\n0 none n 0  \n"));

  const ProgramRun second = run("4\n25.75\n7\n");

  EXPECT_EQ(second.output, screens::session({kPrompt + "\n"}));
  // The new entry is numbered one above the last and goes in front of the end marker, which stays
  // the last line.
  EXPECT_EQ(folder.read("monthtrans.txt"), withProgramLineEnds("1 STO A -450\n2 STO A 25.75\n0 none n 0  \n"));
  EXPECT_EQ(folder.read("current.txt"), screens::emptyLedger);
  EXPECT_EQ(folder.listing(), screens::programFilesWithHistory);
}

// Each amount starts again from the same list of one entry, so that the comparison after the run
// shows whether that refusal alone touched the file.
TEST_F(MonthlyAdd, RefusesAnAmountThatIsNotWhollyANumberAndTheMenuGoesOn) {
  const std::string list = "1 STO A -450\n" + screens::emptyMonthlyList;
  // After "12abc 3" the 3 must be dropped with the rest of the line, not
  // taken as the next menu selection.
  for (const char* amount : {"abc", "12abc", "nan", "inf", "1e39", "12abc 3"}) {
    SCOPED_TRACE(amount);
    folder.write("monthtrans.txt", list);

    const ProgramRun refused = run("4\n" + std::string(amount) + "\n7\n");

    EXPECT_EQ(refused.exitStatus, 1);
    // 1e39 is well formed and refused only for its size, so it has a message of its own; the other
    // amounts share the general refusal.
    EXPECT_EQ(refused.output,
              screens::session({kPrompt + (amount == std::string("1e39") ? screens::monthlyTooLarge : kRefusal)}));
    EXPECT_EQ(folder.read("monthtrans.txt"), list);
  }

  // A refusal uses up no number: after "abc" the retry in the same session is still entry 2.
  const ProgramRun retried = run("4\nabc\n4\n-35.5\n7\n");

  EXPECT_EQ(retried.output, screens::session({kPrompt + kRefusal, kPrompt + "\n"}));
  EXPECT_EQ(folder.read("monthtrans.txt"),
            withProgramLineEnds("1 STO A -450\n2 STO A -35.5\n" + screens::emptyMonthlyList));
}

TEST_F(MonthlyAdd, AMissingListIsEmptyAndIsCreatedByTheFirstEntry) {
  std::filesystem::remove(folder.path() / "monthtrans.txt");

  const ProgramRun refused = run("4\nabc\n7\n");

  EXPECT_EQ(refused.output, screens::session({kPrompt + kRefusal}));
  // A refused amount must not leave an empty list behind; only an accepted one creates the file.
  EXPECT_FALSE(folder.has("monthtrans.txt"));

  const ProgramRun added = run("4\n-450\n7\n");

  EXPECT_EQ(added.output, screens::session({kPrompt + "\n"}));
  EXPECT_EQ(folder.read("monthtrans.txt"), withProgramLineEnds("1 STO A -450\n0 none n 0  \n"));
}

TEST_F(MonthlyAdd, ADamagedListIsNeverRewritten) {
  const std::string damaged = "1 STO AB -450\n0 none n 0  \n";
  folder.write("monthtrans.txt", damaged);

  // No amount is typed, because the damage is reported in place of the prompt; the 7 is therefore
  // read by the menu.
  const ProgramRun shown = run("4\n7\n");

  EXPECT_EQ(shown.output,
            screens::session({wrapMessage("monthtrans.txt is damaged at line 1: the who-code \"AB\" is longer than 1 "
                                          "byte. No monthly transaction can be added until it is mended.\n")}));
  EXPECT_EQ(folder.read("monthtrans.txt"), damaged);
}

}  // namespace
