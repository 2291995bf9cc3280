// The real program, started and left through selection 7: it shows the
// menu and ends with status 1, also when it is the Windows build under Wine.
// The menu's screens are tested in the test process (tests/console).
#include <gtest/gtest.h>

#include "support/expected_screens.h"
#include "support/program_runner.h"

namespace {

TEST(RealProgram, ShowsTheMenuAndEndsWithStatusOneAfterSelectionSeven) {
  const TempFolder folder;
  folder.write("current.txt", screens::emptyLedger);
  folder.write("savings.txt", screens::emptyLedger);
  folder.write("monthtrans.txt", screens::emptyMonthlyList);

  const ProgramRun run = runProgram(folder.path(), "7\n");

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.output, screens::start(0) + screens::menu() + screens::closing());
  EXPECT_EQ(folder.listing(), screens::programFiles);
}

}  // namespace
