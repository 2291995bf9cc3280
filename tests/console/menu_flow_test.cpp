// The menu through the whole program in the test process: selection 7, the
// selections it cannot use, and the line ends of the files it writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/expected_screens.h"
#include "support/household.h"
#include "support/program_runner.h"
#include "support/screen_fixture.h"

namespace {

using MenuFlow = HouseholdScreen;

// The screen is compared whole, not searched, so a stray or missing line in the start, the menu or
// the closing fails the test.
TEST_F(MenuFlow, SelectionSevenRunsTheClosingSequenceAndExitsWithOne) {
  const ProgramRun run = this->run("7\n");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.output, screens::start(0) + screens::menu() + screens::closing());
}

struct UnusableSelection {
  const char* name;
  const char* input;
};

// Exit status 1 is expected here as after selection 7, so only the output tells the two endings
// apart. "08" is 8 when read as a decimal number, and 99999999999 does not fit a 32-bit int.
const UnusableSelection kUnusableSelections[] = {
    {"Zero", "0\n"},    {"Eight", "8\n"},        {"MinusOne", "-1\n"},          {"Word", "abc\n"},
    {"EndOfInput", ""}, {"LeadingZero", "08\n"}, {"TooLarge", "99999999999\n"},
};

class UnusableMenuSelection : public MenuFlow, public ::testing::WithParamInterface<UnusableSelection> {};

TEST_P(UnusableMenuSelection, EndsTheProgramInOrder) {
  const ProgramRun run = this->run(GetParam().input);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.output, screens::start(0) + screens::menu() + screens::invalidSelection());
}

// GoogleTest takes only unique names made of letters, digits and underscores, hence "MinusOne" and
// not "-1".
INSTANTIATE_TEST_SUITE_P(Selections, UnusableMenuSelection, ::testing::ValuesIn(kUnusableSelections),
                         [](const auto& info) { return std::string(info.param.name); });

// The program writes its files with its platform's line ends, "\r\n" on
// Windows, and reads a ledger written on either system the same way.
TEST_F(MenuFlow, AnAddedTransactionIsWrittenWithTheProgramsLineEnds) {
  // The ledger below ends at transaction 1, so the program offers number 2. The typed answers are
  // not echoed into the output, so the prompts run together.
  const std::string addScreen =
      "Transaction Number: 2\n"
      "insert the type of payment insert who made payment (t or w) "
      "insert the amount (if you are deducting from \nthis account press - before entering the value): ";
  const std::string ledgerBefore = "1 01/15/07 Trans A -300\n" + screens::emptyLedger;
  for (const bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "ledger with CRLF line ends" : "ledger with LF line ends");
    // The first pass leaves its stamp here; without the removal the second pass would not begin
    // from the same state.
    std::filesystem::remove(folder.path() / "datestor.txt");
    folder.write("current.txt", crlf ? withCrlf(ledgerBefore) : ledgerBefore);
    const std::string today = todayText();

    const ProgramRun run = this->run("3\nfood t 12.50\n7\n");

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, screens::start(0) + screens::menu() + addScreen + screens::menu() + screens::closing());
    // Even a ledger read with "\r\n" is written back with the program's own line ends, and the
    // typed 12.50 is kept as 12.5.
    EXPECT_EQ(folder.read("current.txt"),
              withProgramLineEnds("1 01/15/07 Trans A -300\n2 " + today + " food t 12.5\n" + screens::emptyLedger));
    // Savings takes no part in an addition, so it is compared as it was laid, without converted
    // line ends.
    EXPECT_EQ(folder.read("savings.txt"), screens::emptyLedger);
    EXPECT_EQ(folder.read("datestor.txt"), todayStamp());
    EXPECT_EQ(folder.read("today.txt"), todayStamp());
    EXPECT_EQ(folder.listing(), screens::programFilesWithHistory);
  }
}

}  // namespace
