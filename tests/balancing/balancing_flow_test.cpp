// The transfers between the current account and savings that the current
// view posts, through the whole program in the test process.
#include <gtest/gtest.h>

#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/household.h"
#include "terminal/message.h"

namespace {

using BalancingFlow = HouseholdScreen;

std::string transferLine(int number, std::string_view amount) {
  return std::to_string(number) + " " + ScreenTest::todayText() + " Trans A " + std::string(amount) + "\n";
}

const std::string kBeyondTransfers = wrapMessage(
    "No transfer to or from savings was made: the total is too large for a transfer to bring it back. Mend the "
    "amounts at fault in current.txt by hand (see \"Correct a mistake\" in the README).\n \n");

// 10,000 tips of 0.10, whose exact total is 1000.
std::string tenThousandTenths() {
  std::string lines;
  for (int i = 1; i <= 10000; ++i) lines += std::to_string(i) + " 01/15/07 tip t 0.1\n";
  return lines;
}

struct BalancingCase {
  const char* name;
  std::string current;  // canonical lines, shown as they are
  std::string savings;
  const char* total;
  std::string message;
  std::string currentAdded;
  std::string savingsAdded;
};

const BalancingCase kBalancingCases[] = {
    {"Above3000", "1 01/15/07 pay t 3150\n", "", "3150", screens::transferredTo(200), transferLine(2, "-200"),
     transferLine(1, "200")},
    {"HalfAbove", "1 01/15/07 pay t 3100.5\n", "", "3100.5", screens::transferredTo(200), transferLine(2, "-200"),
     transferLine(1, "200")},
    {"JustAbove", "1 01/15/07 pay t 3000.01\n", "", "3000.01", screens::transferredTo(100), transferLine(2, "-100"),
     transferLine(1, "100")},
    {"Below2000", "1 01/15/07 pay t 1250\n", "", "1250", screens::transferredFrom(800), transferLine(2, "800"),
     transferLine(1, "-800")},
    {"Negative", "1 01/15/07 pay t 100\n2 01/16/07 rent w -250\n", "", "-150", screens::transferredFrom(2200),
     transferLine(3, "2200"), transferLine(1, "-2200")},
    {"Exactly2000", "1 01/15/07 pay t 2000\n", "", "2000", "", "", ""},
    {"Exactly3000", "1 01/15/07 pay t 2999.5\n2 01/16/07 tip w 0.5\n", "", "3000", "", "", ""},
    // Each posted line takes the next number of its own file.
    {"NumbersDiffer", "1 01/15/07 pay t 3000\n2 01/16/07 food w -50\n3 01/17/07 gift W 1200\n",
     "1 01/02/07 open A 500\n", "4150", screens::transferredTo(1200), transferLine(4, "-1200"),
     transferLine(2, "1200")},
    // Beyond steps of 100 the transfer is reckoned; a transfer posted as a
    // single-precision amount of nine digits or more shows six of them.
    {"HugeTotal", "1 01/15/07 win t 1e+009\n", "", "1e+009", screens::transferredTo(999997000),
     transferLine(2, "-9.99997e+008"), transferLine(1, "9.99997e+008")},
    // Beyond what the files' six digits record exactly, the amount moved is
    // cut to what they record, and the message names that amount.
    {"JustBelow2ToThe31", "1 01/15/07 win t 2e+009\n2 01/16/07 win t 1.47483e+008\n", "", "2.14748e+009",
     screens::transferredTo(2147480000), transferLine(3, "-2.14748e+009"), transferLine(1, "2.14748e+009")},
    {"HugeNegativeTotal", "1 01/15/07 loss t -1.23457e+009\n", "", "-1.23457e+009",
     screens::transferredFrom(1234570000), transferLine(2, "1.23457e+009"), transferLine(1, "-1.23457e+009")},
    // A total no transfer can bring back moves nothing, and the view says why.
    {"JustAbove2ToThe31", "1 01/15/07 win t 2e+009\n2 01/16/07 win t 1.47484e+008\n", "", "2.14748e+009",
     kBeyondTransfers, "", ""},
    {"TypedHugeAmount", "1 01/15/07 win t 1e+011\n", "", "1e+011", kBeyondTransfers, "", ""},
    {"HugeNegativeTotalBeyond", "1 01/15/07 loss t -2e+009\n2 01/16/07 loss t -2e+009\n", "", "-4e+009",
     kBeyondTransfers, "", ""},
    {"TotalOfHugeAmounts", "1 01/15/07 win t 3e+038\n2 01/16/07 win t 3e+038\n", "", "6e+038", kBeyondTransfers, "",
     ""},
    // The total is exact: amounts far beyond a float's precision cancel, and
    // cents sum to whole numbers.
    {"HugeAmountsThatCancel",
     "1 01/15/07 win t 3e+038\n2 01/16/07 win t 3e+038\n3 01/17/07 loss t -3e+038\n4 01/18/07 loss t -3e+038\n"
     "5 01/19/07 pay t 2500\n",
     "", "2500", "", "", ""},
    {"ATypoAndItsReversal", "1 01/15/07 Opening A 2911.58\n2 01/16/07 typo t 3e+038\n3 01/17/07 typo t -3e+038\n", "",
     "2911.58", "", "", ""},
    {"ATypoAlone", "1 01/15/07 Opening A 2911.58\n2 01/16/07 typo t 3e+038\n", "", "3e+038", kBeyondTransfers, "", ""},
    {"CentsTo2000", "1 01/15/07 Opening A 2500\n2 01/16/07 food t -0.1\n3 01/17/07 fuel w -499.9\n", "", "2000", "", "",
     ""},
    {"CentsTo3000", "1 01/15/07 Opening A 2500\n2 01/16/07 pay t 256.14\n3 01/17/07 pay w 243.86\n", "", "3000", "", "",
     ""},
    {"CentsJustBelow2000", "1 01/15/07 Opening A 2500\n2 01/16/07 food t -0.11\n3 01/17/07 fuel w -499.9\n", "",
     "1999.99", screens::transferredFrom(100), transferLine(4, "100"), transferLine(1, "-100")},
    {"TenThousandTenths", tenThousandTenths(), "", "1000", screens::transferredFrom(1000), transferLine(10001, "1000"),
     transferLine(1, "-1000")},
    {"SavingsGoNegative", "1 01/15/07 pay t 1000\n", "1 01/02/07 open A 500\n", "1000", screens::transferredFrom(1000),
     transferLine(2, "1000"), transferLine(2, "-1000")},
};

class BalancingTransfer : public HouseholdScreen, public ::testing::WithParamInterface<BalancingCase> {};

TEST_P(BalancingTransfer, TheCurrentViewPostsOneTransferPairWhenTheTotalLeavesTheRange) {
  const BalancingCase& c = GetParam();
  given(screens::ledgerFile(c.current), screens::ledgerFile(c.savings));
  const ProgramRun run = this->run("1\n7\n");
  EXPECT_EQ(run.output, screens::session({screens::currentView(screens::rowsOf(c.current), c.total) + c.message}));
  EXPECT_EQ(run.exitStatus, 1);
  expectLedgers(screens::ledgerFile(c.current + c.currentAdded), screens::ledgerFile(c.savings + c.savingsAdded));
}

INSTANTIATE_TEST_SUITE_P(Totals, BalancingTransfer, ::testing::ValuesIn(kBalancingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BalancingFlow, SelectingOneAgainStraightAfterATransferShowsATotalInRangeAndPostsNothing) {
  const std::string current = "1 01/15/07 pay t 3150\n";
  given(screens::ledgerFile(current), screens::emptyLedger);
  const ProgramRun run = this->run("1\n1\n7\n");

  const std::string after = current + transferLine(2, "-200");
  EXPECT_EQ(run.output,
            screens::session({screens::currentView(screens::rowsOf(current), "3150") + screens::transferredTo(200),
                              screens::currentView(screens::rowsOf(after), "2950")}));
  EXPECT_EQ(run.exitStatus, 1);
  expectLedgers(screens::ledgerFile(after), screens::ledgerFile(transferLine(1, "200")));
}

// A posting rewrites the whole file, so amounts written by hand come back in
// the program's own notation.
TEST_F(BalancingFlow, ATransferRewritesBothFilesInTheirCanonicalForm) {
  given("1   01/15/07 pay\nt 1250.00\n0 00/00/00 none n 0\n", "1 01/02/07 open A 500.50\n0 00/00/00 none n 0  \n");
  const ProgramRun run = this->run("1\n7\n");

  EXPECT_EQ(run.output,
            screens::session({screens::currentView(screens::row("1", "01/15/07", "pay", "t", "1250"), "1250") +
                              screens::transferredFrom(800)}));
  expectLedgers(screens::ledgerFile("1 01/15/07 pay t 1250\n" + transferLine(2, "800")),
                screens::ledgerFile("1 01/02/07 open A 500.5\n" + transferLine(2, "-800")));
}

// The listings show a huge total as the views do, and an add or a monthly
// add on top of it is taken: a total cannot become infinite.
TEST_F(BalancingFlow, TotalsBeyondTransfersAreShownAndAnAddOnTopIsTaken) {
  const std::string current = "1 01/15/07 win t 3e+038\n2 01/16/07 win T 3e+038\n";
  given(screens::ledgerFile(current), screens::emptyLedger);
  folder.write("monthtrans.txt", screens::emptyMonthlyList);

  const ProgramRun run = this->run("6\n3\nfood t 3e38\n4\n3e38\n6\n7\n");

  const std::string after = current + "3 " + todayText() + " food t 3e+038\n";
  EXPECT_EQ(run.output,
            screens::session({screens::holderListing(screens::rowsOf(current), "6e+038"), screens::addPrompts(3),
                              screens::amountPrompt + "\n", screens::holderListing(screens::rowsOf(after), "9e+038")}));
  EXPECT_EQ(folder.read("current.txt"), withProgramLineEnds(screens::ledgerFile(after)));
  EXPECT_EQ(folder.read("savings.txt"), screens::emptyLedger);
  EXPECT_EQ(folder.read("monthtrans.txt"), withProgramLineEnds("1 STO A 3e+038\n" + screens::emptyMonthlyList));
}

// A typed 3e38 makes the total too large to balance; typing the opposite
// amount, as the README advises, brings back the total before it exactly,
// and nothing moves.
TEST_F(BalancingFlow, ATypedSlipAndItsReversalLeaveTheTotalAsItWas) {
  const std::string current = "1 01/15/07 Opening A 2911.58\n";
  given(screens::ledgerFile(current), screens::emptyLedger);

  const ProgramRun run = this->run("3\ntypo t 3e38\n1\n3\ntypo t -3e38\n1\n7\n");

  const std::string slip = current + "2 " + todayText() + " typo t 3e+038\n";
  const std::string reversed = slip + "3 " + todayText() + " typo t -3e+038\n";
  EXPECT_EQ(run.output,
            screens::session({screens::addPrompts(2),
                              screens::currentView(screens::rowsOf(slip), "3e+038") + kBeyondTransfers,
                              screens::addPrompts(3), screens::currentView(screens::rowsOf(reversed), "2911.58")}));
  expectLedgers(screens::ledgerFile(reversed), screens::emptyLedger);
}

}  // namespace
