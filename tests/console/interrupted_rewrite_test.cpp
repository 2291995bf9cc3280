// What a start finds after a crash part way through a rewrite, through the
// whole program in the test process: the crash is the files it leaves.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/checksum.h"
#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "support/screen_fixture.h"
#include "terminal/message.h"

namespace {

const std::string currentOld = "1 01/15/07 Pay t 5000\n" + screens::emptyLedger;
const std::string currentNew = "1 01/15/07 Pay t 5000\n2 01/16/07 Trans A -2000\n" + screens::emptyLedger;
const std::string savingsOld = screens::emptyLedger;
const std::string savingsNew = "1 01/16/07 Trans A 2000\n" + screens::emptyLedger;

// The waiting list's line for a new version with this text.
std::string entryFor(const std::string& name, const std::string& text) {
  return name + " " + std::to_string(text.size()) + " " + checksumText(checksumOf(text)) + "\n";
}

class InterruptedRewrite : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    folder.write("monthtrans.txt", screens::emptyMonthlyList);
  }
  void expectPlainStart() {
    const ProgramRun run = this->run("7\n");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, screens::start(0) + screens::menu() + screens::closing());
  }
};

TEST_F(InterruptedRewrite, ATransferCutShortBetweenItsRenamesIsFinishedAtTheNextStart) {
  folder.write("current.txt", currentNew);
  folder.write("savings.txt", savingsOld);
  folder.write("savings.txt.new", savingsNew);
  folder.write("accounts.pending",
               "accounts.pending 2\n" + entryFor("current.txt", currentNew) + entryFor("savings.txt", savingsNew));
  expectPlainStart();
  EXPECT_EQ(folder.read("current.txt"), currentNew);
  EXPECT_EQ(folder.read("savings.txt"), savingsNew);
  EXPECT_EQ(folder.listing(), screens::programFiles);
}

TEST_F(InterruptedRewrite, ATransferCutShortBeforeItsListWasSavedIsNotFinished) {
  folder.write("current.txt", currentOld);
  folder.write("savings.txt", savingsOld);
  folder.write("current.txt.new", currentNew);
  folder.write("savings.txt.new", "1 01/16/07 Tra");  // cut short while being written
  expectPlainStart();
  EXPECT_EQ(folder.read("current.txt"), currentOld);
  EXPECT_EQ(folder.read("savings.txt"), savingsOld);

  // The next rewrite of each ledger replaces its stray temporary file.
  EXPECT_EQ(run("1\n7\n").exitStatus, 1);
  EXPECT_EQ(folder.read("current.txt"),
            withProgramLineEnds("1 01/15/07 Pay t 5000\n2 " + todayText() + " Trans A -2000\n" + screens::emptyLedger));
  EXPECT_EQ(folder.read("savings.txt"),
            withProgramLineEnds("1 " + todayText() + " Trans A 2000\n" + screens::emptyLedger));
  EXPECT_EQ(folder.listing(), screens::programFilesWithHistory);
}

TEST_F(InterruptedRewrite, APendingListNamingAFileElsewhereIsLeftAndReportedAtTheStart) {
  const TempFolder elsewhere;
  elsewhere.write("victim.txt", "kept");
  elsewhere.write("victim.txt.new", "intruder");
  folder.write("monthtrans.txt", screens::emptyMonthlyList);
  const std::string list = (elsewhere.path() / "victim.txt").string() + "\n";
  folder.write("accounts.pending", list);

  const ProgramRun run = this->run("7\n");
  EXPECT_EQ(run.output, screens::start(0) +
                            wrapMessage("accounts.pending was not used: it may only name the accounts' own files, one "
                                        "on each line.\nNothing was done with it; see what it holds and remove it.\n") +
                            screens::menu() + screens::closing());
  EXPECT_EQ(elsewhere.read("victim.txt"), "kept");
  EXPECT_EQ(elsewhere.read("victim.txt.new"), "intruder");
  EXPECT_EQ(folder.read("accounts.pending"), list);
}

// A folder in the list's place is named for what it is; the start leaves it
// and the files as they are, and no change is made while it stands there.
TEST_F(InterruptedRewrite, AFolderInThePlaceOfThePendingListIsNamedAndLeftAlone) {
  folder.write("current.txt", currentOld);
  std::filesystem::create_directory(folder.path() / "accounts.pending");

  const ProgramRun run = this->run("3\nfood\nt\n-5\n7\n");
  const std::string notice =
      "accounts.pending could not be read: it is a folder.\nNothing was done with it; see what it holds and remove "
      "it.\n";
  // The start's stamp of the day is not stored either, and says so first.
  EXPECT_EQ(run.output, screens::start(0) + "accounts.pending could not be read: it is a folder.\n" +
                            wrapMessage(notice) + screens::menu() + screens::addPrompts(2) + "\n" +
                            wrapMessage("accounts.pending could not be read: it is a folder; the transaction was not "
                                        "added.\n") +
                            screens::menu() + screens::closing());
  EXPECT_EQ(folder.read("current.txt"), currentOld);
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "accounts.pending"));
}

}  // namespace
