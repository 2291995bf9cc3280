#include <gtest/gtest.h>

#include <string>

#include "support/expected_screens.h"
#include "support/program_runner.h"

namespace {

// The runner's fixed date reaches the program: a first start on a leap day
// stamps that day, whatever the wall clock says.
TEST(FixedDate, TheProgramStampsTheDayItWasStartedOn) {
  if (const auto reason = fixedDateUnavailable()) GTEST_SKIP() << *reason;
  const TempFolder folder;
  const ProgramRun run = runProgramOn({2028, 2, 29}, folder.path(), "7\n");
  EXPECT_EQ(run.exitStatus, 1);   // the program always ends with status 1
  EXPECT_EQ(folder.read("today.txt"), "02 29 28");
  EXPECT_EQ(folder.read("datestor.txt"), "02 29 28");
}

}  // namespace
