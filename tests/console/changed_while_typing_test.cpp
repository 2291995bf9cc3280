// The add screens load their file, wait for the answers, then save: a change
// made to the file while the program waits (a hand edit people forget to
// make with the program closed) is never overwritten. The entry is not
// added and the screen says why. The transaction screen notices any change
// of the ledger's bytes, even one that keeps its size and time; the monthly
// screen saves a list that still reads the same. Through the whole program in
// the test process: the file changes when the program has read the answers
// typed so far and waits at the last prompt.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "support/screen_fixture.h"
#include "terminal/message.h"

namespace {

const std::string currentBefore = "1 01/15/07 Pay t 2500\n" + screens::emptyLedger;
const std::string monthlyBefore = "1 STO A -450\n" + screens::emptyMonthlyList;

struct TypingCase {
  std::string name;
  std::string file;
  std::string selection;     // typed at the menu
  std::string firstAnswers;  // typed before the file changes; the last prompt then waits
  std::string lastAnswer;    // typed after it changed
  std::string screenBeforeChange;
  std::string changedTo;  // empty: the file is removed
  // The screen's end after the last answer, and the file afterwards.
  std::string screenEnd;
  std::string fileAfter;
};

void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

const std::string transactionNotAdded =
    wrapMessage("\ncurrent.txt changed while the answers were typed; the transaction was not added.\n");
const std::string monthlyNotAdded =
    wrapMessage("\nmonthtrans.txt changed while the answer was typed; the monthly transaction was not added.\n");

std::vector<TypingCase> typingCases() {
  const std::string handEdited = "1 01/15/07 Pay t 2500\n2 01/16/07 Food w -20\n" + screens::emptyLedger;
  const std::string damaged = "1 01/15/07 Pay t 25OO\n" + screens::emptyLedger;
  const std::string sameRecords = "1  01/15/07  Pay  t  2500.00\r\n" + screens::emptyLedger;
  const std::string sameSize = "1 01/15/07 Pay t 2600\n" + screens::emptyLedger;
  const std::string monthlyEdited = "1 STO A -450\n2 STO A -35.5\n" + screens::emptyMonthlyList;
  const std::string monthlyDamaged = "1 STO A -450\n2 STO AB -35.5\n" + screens::emptyMonthlyList;
  // Files that are not whole: the closing line gone, or a line after it.
  const std::string appended = currentBefore + "2 01/16/07 Food w -20\n";
  const std::string cut = "1 01/15/07 Pay t 2500\n";
  const std::string monthlyAppended = monthlyBefore + "2 STO A -35.5\n";
  const std::string monthlyCut = "1 STO A -450\n";
  const std::string addScreen = screens::addPrompts(2);
  const std::string monthlyScreen = screens::amountPrompt;
  return {
      {"TransactionAfterAHandEdit", "current.txt", "3\n", "Rent\nt\n", "-5\n", addScreen, handEdited,
       transactionNotAdded, handEdited},
      {"TransactionAfterTheLedgerWasDamaged", "current.txt", "3\n", "Rent\nt\n", "-5\n", addScreen, damaged,
       transactionNotAdded, damaged},
      {"TransactionAfterTheLedgerWasRemoved", "current.txt", "3\n", "Rent\nt\n", "-5\n", addScreen, "",
       transactionNotAdded, ""},
      {"TransactionAfterAnEditThatReadsTheSame", "current.txt", "3\n", "Rent\nt\n", "-5\n", addScreen, sameRecords,
       transactionNotAdded, sameRecords},
      {"TransactionAfterASameSizeEdit", "current.txt", "3\n", "Rent\nt\n", "-5\n", addScreen, sameSize,
       transactionNotAdded, sameSize},
      {"TransactionAfterALineWasAddedAfterTheClosingLine", "current.txt", "3\n", "Rent\nt\n", "-5\n", addScreen,
       appended, transactionNotAdded, appended},
      {"TransactionAfterTheLedgerLostItsClosingLine", "current.txt", "3\n", "Rent\nt\n", "-5\n", addScreen, cut,
       transactionNotAdded, cut},
      {"MonthlyAfterALineWasAddedAfterTheClosingLine", "monthtrans.txt", "4\n", "", "-60\n", monthlyScreen,
       monthlyAppended, monthlyNotAdded, monthlyAppended},
      {"MonthlyAfterTheListLostItsClosingLine", "monthtrans.txt", "4\n", "", "-60\n", monthlyScreen, monthlyCut,
       monthlyNotAdded, monthlyCut},
      {"MonthlyAfterAHandEdit", "monthtrans.txt", "4\n", "", "-60\n", monthlyScreen, monthlyEdited, monthlyNotAdded,
       monthlyEdited},
      {"MonthlyAfterTheListWasDamaged", "monthtrans.txt", "4\n", "", "-60\n", monthlyScreen, monthlyDamaged,
       monthlyNotAdded, monthlyDamaged},
      {"MonthlyAfterAnEditThatReadsTheSame", "monthtrans.txt", "4\n", "", "-60\n", monthlyScreen,
       "1 STO A -450.0\n" + screens::emptyMonthlyList, "\n",
       withProgramLineEnds("1 STO A -450\n2 STO A -60\n" + screens::emptyMonthlyList)},
  };
}

class ChangedWhileTyping : public ScreenTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(ChangedWhileTyping, TheEntryIsAddedOnlyToTheFileAsItWasLoaded) {
  const TypingCase& c = GetParam();
  folder.write("current.txt", currentBefore);
  folder.write("savings.txt", screens::emptyLedger);
  folder.write("monthtrans.txt", monthlyBefore);

  std::string shownAtTheChange;
  const auto change = [&] {
    shownAtTheChange = out.str();
    if (c.changedTo.empty()) {
      std::filesystem::remove(folder.path() / c.file);
      return;
    }
    // The changed file keeps its old time, as after cp -p or a restored
    // backup: only its bytes can tell.
    const auto time = std::filesystem::last_write_time(folder.path() / c.file);
    folder.write(c.file, c.changedTo);
    std::filesystem::last_write_time(folder.path() / c.file, time);
  };

  const ProgramRun run = runChangingBetween(c.selection + c.firstAnswers, change, c.lastAnswer + "7\n");

  EXPECT_EQ(shownAtTheChange, screens::start(0) + screens::menu() + c.screenBeforeChange);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.output, screens::session({c.screenBeforeChange + c.screenEnd}));
  EXPECT_EQ(folder.has(c.file), !c.fileAfter.empty());
  EXPECT_EQ(folder.read(c.file), c.fileAfter);
  EXPECT_FALSE(folder.has(c.file + ".new"));
}

INSTANTIATE_TEST_SUITE_P(BothAddScreens, ChangedWhileTyping, ::testing::ValuesIn(typingCases()),
                         [](const ::testing::TestParamInfo<TypingCase>& info) { return info.param.name; });

}  // namespace
