// A disk with no room, through the real program under a file-size limit,
// which only a process can have: the old files stay byte for byte, the
// program says why, and the menu goes on. The other failed saves are in
// tests/console/save_faults_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "terminal/message.h"

namespace {

const std::string currentBefore = "1 01/15/07 Trans A 2500\n" + screens::emptyLedger;
const std::string savingsBefore = "1 01/15/07 Trans A -2500\n" + screens::emptyLedger;
const std::string monthlyBefore = "1 STO A -450\n" + screens::emptyMonthlyList;

// Room for the program's output, but not for a ledger as long as longLedger().
constexpr long outputRoom = 16384;

// A ledger of many lines whose total is 5000, so viewing it moves 2000 to savings.
std::string longLedger() {
  std::string text;
  for (int number = 1; number <= 2000; ++number)
    text += std::to_string(number) + " 01/15/07 Food t " + (number == 1 ? "5000" : "0") + "\n";
  return text + screens::emptyLedger;
}

class WriteFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.write("current.txt", currentBefore);
    folder.write("savings.txt", savingsBefore);
    folder.write("monthtrans.txt", monthlyBefore);
  }
  TempFolder folder;
};

// The reason the program gives when the limit stops its write: Wine turns
// the system's "file too large" into a general failure.
std::string noRoomReason() { return programIsWindows() ? "General failure" : "File too large"; }

// The limit stops the rewrite of the long ledger, but not the program's
// output (a file too), which stays short because the long ledger is never shown.
TEST_F(WriteFaults, ADiskWithoutRoomLeavesEveryFileAsItWas) {
  // Under Wine, a copy of the program started under the limit could start the
  // Wine server too, and the server would keep the limit for later runs; a
  // copy running in another folder keeps the server started without it.
  const TempFolder elsewhere;
  std::optional<RunningProgram> keepsWineUp;
  if (programIsWindows()) {
    keepsWineUp.emplace(elsewhere.path(), ProgramStart{});
    ASSERT_TRUE(keepsWineUp->waitForOutputEnding(screens::menuAwaitingAnswer()));
  }
  const std::string bigTotal = "1 01/15/07 Trans A 5000\n" + screens::emptyLedger;
  const struct {
    std::string current;
    std::string savings;
    const char* input;
    std::string message;
  } cases[] = {
      {longLedger(), savingsBefore, "3\nRent\nt\n-5\n7\n",
       "\ncurrent.txt could not be saved: " + noRoomReason() + "; the transaction was not added.\n"},
      {bigTotal, longLedger(), "1\n7\n",
       "No transfer was made: savings.txt could not be saved: " + noRoomReason() + ".\n \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    folder.write("current.txt", c.current);
    folder.write("savings.txt", c.savings);
    RunningProgram program(folder.path(), ProgramStart{c.input, outputRoom});
    const ProgramRun run = program.wait();
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.output.find(wrapMessage(c.message)), std::string::npos);
    EXPECT_EQ(folder.read("current.txt"), c.current);
    EXPECT_EQ(folder.read("savings.txt"), c.savings);
    EXPECT_EQ(folder.listing(), screens::programFiles);
  }
}

}  // namespace
