/*
 * Runs the built program on a folder of account files, feeds it typed answers and compares its
 * exit status, its whole output and the files it leaves. The fixture writes an empty ledger,
 * savings account and monthly list, and the expected output is put together from the screens
 * helpers in the order a user meets them. An exit status of 1 is expected throughout, for the
 * ordinary end through selection 7 as well as for an unusable selection.
 */
#include <gtest/gtest.h>

#include "support/date_stamps.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"

namespace {

class MenuFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // No datestor.txt is written, so the program finds no earlier start to count months from and
    // the tests expect screens::start(0).
    folder.write("current.txt", screens::emptyLedger);
    folder.write("savings.txt", screens::emptyLedger);
    folder.write("monthtrans.txt", screens::emptyMonthlyList);
  }
  TempFolder folder;
};

TEST_F(MenuFlow, SelectionSevenRunsTheClosingSequenceAndExitsWithOne) {
  const ProgramRun run = runProgram(folder.path(), "7\n");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.output, screens::start(0) + screens::menu() + screens::closing());
}

struct UnusableSelection {
  const char* name;
  const char* input;
};

// "08" has a leading zero but still names no menu entry, "99999999999" is beyond a 32-bit int, and
// the empty input ends before an answer is given. The names become part of the test names, so they
// must be unique and hold only letters, digits or underscores.
const UnusableSelection kUnusableSelections[] = {
    {"Zero", "0\n"},
    {"Eight", "8\n"},
    {"MinusOne", "-1\n"},
    {"Word", "abc\n"},
    {"EndOfInput", ""},
    {"LeadingZero", "08\n"},
    {"TooLarge", "99999999999\n"},
};

// WithParamInterface adds only the parameter; TestWithParam would bring in ::testing::Test a
// second time beside the one MenuFlow has.
class UnusableMenuSelection : public MenuFlow, public ::testing::WithParamInterface<UnusableSelection> {};

TEST_P(UnusableMenuSelection, EndsTheProgramInOrder) {
  const ProgramRun run = runProgram(folder.path(), GetParam().input);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.output, screens::start(0) + screens::menu() + screens::invalidSelection());
}

INSTANTIATE_TEST_SUITE_P(Selections, UnusableMenuSelection, ::testing::ValuesIn(kUnusableSelections),
                         [](const auto& info) { return std::string(info.param.name); });

// The program writes its files with its platform's line ends, "\r\n" on
// Windows, and reads a ledger written on either system the same way.
TEST(ProgramFiles, AddedTransactionIsWrittenWithTheProgramsLineEnds) {
  const std::string addScreen =
      "Transaction Number: 2\n"
      "insert the type of payment insert who made payment (t or w) "
      "insert the amount (if you are deducting from \nthis account press - before entering the value): ";
  // The ledger holds record 1, so the added transaction must be shown and written as number 2.
  const std::string ledgerBefore = "1 01/15/07 Trans A -300\n" + screens::emptyLedger;
  for (const bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "ledger with CRLF line ends" : "ledger with LF line ends");
    const TempFolder fresh;
    fresh.write("current.txt", crlf ? withCrlf(ledgerBefore) : ledgerBefore);
    fresh.write("savings.txt", screens::emptyLedger);
    fresh.write("monthtrans.txt", screens::emptyMonthlyList);
    const std::string today = screens::todayText();

    // One input line answers three prompts, type "food", who "t" and amount 12.50. The amount is
    // written back without its trailing zero, as 12.5.
    const ProgramRun run = runProgram(fresh.path(), "3\nfood t 12.50\n7\n");

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, screens::start(0) + screens::menu() + addScreen + screens::menu() + screens::closing());
    EXPECT_EQ(fresh.read("current.txt"),
              withProgramLineEnds("1 01/15/07 Trans A -300\n2 " + today + " food t 12.5\n" + screens::emptyLedger));
    // Compared without withProgramLineEnds: adding to the current account must leave the savings
    // file as the test wrote it.
    EXPECT_EQ(fresh.read("savings.txt"), screens::emptyLedger);
    EXPECT_EQ(fresh.read("datestor.txt"), stamps::today());
    EXPECT_EQ(fresh.read("today.txt"), stamps::today());
    EXPECT_EQ(fresh.listing(), screens::programFiles);
  }
}

}  // namespace
