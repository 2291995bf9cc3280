#include <gtest/gtest.h>

#include "support/expected_screens.h"
#include "support/program_runner.h"

namespace {

class MenuFlow : public ::testing::Test {
 protected:
  void SetUp() override {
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

TEST_F(MenuFlow, UnusableSelectionsEndTheProgramInOrder) {
  for (const char* input : {"0\n", "8\n", "-1\n", "abc\n", "", "08\n", "99999999999\n"}) {
    SCOPED_TRACE(input);
    const ProgramRun run = runProgram(folder.path(), input);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, screens::start(0) + screens::menu() + screens::invalidSelection());
  }
}

}  // namespace
