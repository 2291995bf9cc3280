// The seam that records the file layer's steps and fails a chosen one.
#include "support/fault_seam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_replace.h"
#include "files/file_steps.h"
#include "files/system_message.h"
#include "support/storage_fixture.h"

namespace {

using FileOperations = StorageTest;

std::string stepsText(const std::vector<StepRecord>& steps) {
  std::string text;
  for (const StepRecord& step : steps) {
    text += stepName(step.step) + " " + step.path;
    if (!step.target.empty()) text += " -> " + step.target;
    text += "\n";
  }
  return text;
}

TEST_F(FileOperations, RecordsTheStepsOfAReplacementInOrder) {
  folder.write("today.txt", "03 04 07");
  seam.failStepNumber(StepKind::change, 0);
  ASSERT_EQ(problemText(replaceFile(host.disk, pathOf("today.txt"), "03 05 07")), "no problem");
  const std::string file = pathOf("today.txt");
  std::string expected = "create " + file + ".new\nwrite " + file + ".new\nflush " + file + ".new\nrename " + file +
                         ".new -> " + file + "\n";
  // Where renames are not written through, the folder is flushed after.
  if (!renamesAreWrittenThrough) expected += "folder flush " + folder.path().string() + "/\n";
  EXPECT_EQ(stepsText(seam.recordedSteps(StepKind::change)), expected);
}

TEST_F(FileOperations, NothingIsRecordedWhenNotAsked) {
  ASSERT_EQ(problemText(replaceFile(host.disk, pathOf("today.txt"), "03 05 07")), "no problem");
  EXPECT_EQ(stepsText(seam.recordedSteps(StepKind::change)), "");
}

TEST_F(FileOperations, TheChosenStepFailsWithTheSystemsReasonAndTheFileStaysAsItWas) {
  const std::string file = pathOf("today.txt");
  const struct {
    int step;
    std::string problem;
  } cases[] = {
      {1, file + ".new|0|could not be created: " + failedStepReason()},
      {2, file + "|0|could not be saved: " + failedStepReason()},
      {3, file + "|0|could not be saved: " + failedStepReason()},
      {4, file + "|0|could not be saved: " + failedStepReason()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    folder.write("today.txt", "03 04 07");
    seam.failStepNumber(StepKind::change, c.step);
    EXPECT_EQ(problemText(replaceFile(host.disk, file, "03 05 07")), c.problem);
    EXPECT_EQ(folder.read("today.txt"), "03 04 07");
    EXPECT_EQ(folder.listing(), "today.txt\n");
  }
}

}  // namespace
