// Files saved by an editor that starts them with a UTF-8 byte-order mark
// (Notepad does) read as if it were not there, and a rewrite leaves it out;
// through the whole program in the test process.
#include <gtest/gtest.h>

#include <string>

#include "support/account_screens.h"
#include "support/date_stamps.h"
#include "support/expected_screens.h"
#include "support/household.h"
#include "support/program_runner.h"

namespace {

const std::string mark = "\xEF\xBB\xBF";

class ByteOrderMark : public HouseholdScreen {};

TEST_F(ByteOrderMark, LedgersReadAsWithoutItAndTheRewriteLeavesItOut) {
  folder.write("current.txt", mark + "1 01/15/07 Pay t 2500\n" + screens::emptyLedger);
  folder.write("savings.txt", mark + screens::emptyLedger);
  const ProgramRun run = this->run("1\n2\n3\nRent t -5\n7\n");
  EXPECT_EQ(run.exitStatus, 1);
  const std::string row = screens::row("1", "01/15/07", "Pay", "t", "2500");
  EXPECT_EQ(run.output, screens::session({screens::currentView(row, "2500"), screens::savingsView("", "0"),
                                          screens::addPrompts(2)}));
  EXPECT_EQ(withoutProgramLineEnds(folder.read("current.txt")),
            "1 01/15/07 Pay t 2500\n2 " + todayText() + " Rent t -5\n" + screens::emptyLedger);
  EXPECT_EQ(folder.read("savings.txt"), mark + screens::emptyLedger);
}

TEST_F(ByteOrderMark, TheMonthlyListReadsAsWithoutItAndTheRewriteLeavesItOut) {
  folder.write("monthtrans.txt", mark + "1 STO A -450\n" + screens::emptyMonthlyList);
  const ProgramRun run = this->run("4\n-35.5\n7\n");
  EXPECT_EQ(run.output, screens::session({screens::amountPrompt + "\n"}));
  EXPECT_EQ(withoutProgramLineEnds(folder.read("monthtrans.txt")),
            "1 STO A -450\n2 STO A -35.5\n" + screens::emptyMonthlyList);
}

// The month stored behind the mark counts, and the posting follows.
TEST_F(ByteOrderMark, TheLastOpenedStampReadsAsWithoutIt) {
  const FixedDate today{2027, 3, 15};
  fixToday({today.year, today.month, today.day});
  folder.write("monthtrans.txt", "1 STO A -450\n" + screens::emptyMonthlyList);
  folder.write("datestor.txt", mark + "02 15 27");
  const ProgramRun run = this->run("7\n");
  EXPECT_EQ(run.output, screens::start(1) + screens::menu() + screens::closing());
  EXPECT_EQ(withoutProgramLineEnds(folder.read("current.txt")),
            "1 " + stamps::ledgerDate(today) + " STO A -450\n" + screens::emptyLedger);
  EXPECT_EQ(folder.read("datestor.txt"), stamps::of(today));
}

}  // namespace
