// The seam that records the file layer's steps and fails a chosen one.
#include "support/fault_seam.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "files/file_replace.h"
#include "files/file_steps.h"
#include "files/system_message.h"
#include "ledger/data_files.h"
#include "support/memory_folder.h"
#include "support/storage_fixture.h"

namespace {

using FileOperations = StorageTest;

// Gives one line for each step, in the order recorded. The arrow is added only for a step with a
// target, as in "rename a.new -> a".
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
  // Calls count from 1, so number 0 matches none: nothing fails, but the steps of this kind are
  // recorded from here on.
  seam.failStepNumber(StepKind::change, 0);
  ASSERT_EQ(problemText(replaceFile(host.disk, pathOf("today.txt"), "03 05 07")), "no problem");
  const std::string file = pathOf("today.txt");
  // The new text is written and flushed under the .new name before the rename, so the old file
  // keeps its name until the new one is complete.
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
  // Steps 1 to 4 are the create, write, flush and rename of the replacement. Only a failed create
  // names the .new file in its problem; the later ones name the file being replaced. A folder
  // flush would come after the rename, when the old text is already gone from that name, so it has
  // no place among these cases.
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
    // The count has to start afresh here: step 2 means the second change call of this round, not
    // of the whole loop.
    seam.failStepNumber(StepKind::change, c.step);
    EXPECT_EQ(problemText(replaceFile(host.disk, file, "03 05 07")), c.problem);
    EXPECT_EQ(folder.read("today.txt"), "03 04 07");
    // The .new file must be gone too, even when the failure came after it was created.
    EXPECT_EQ(folder.listing(), "today.txt\n");
  }
}

}  // namespace

namespace {

TEST(FaultSeamCounts, FailsTheNthCallOfAKindOnceOrFromThereOn) {
  FaultSeam seam;
  // Makes four calls of one step and draws each as a letter, F for failed and a dot for passed, so
  // ".F.." means only the second failed.
  const auto outcomes = [&seam](FileStep step) {
    std::string text;
    for (int i = 0; i < 4; ++i) text += seam.stepFails(step, "current.txt") ? 'F' : '.';
    return text;
  };
  seam.failStepNumber(StepKind::change, 2);
  EXPECT_EQ(outcomes(FileStep::write), ".F..");
  EXPECT_EQ(outcomes(FileStep::read), "....");  // another kind, not watched
  seam.failStepsFrom(StepKind::other, 3);
  EXPECT_EQ(outcomes(FileStep::nameStatus), "..FF");
  // The failed call is recorded along with the three that passed, and watching another kind since
  // then has not cleared this record.
  EXPECT_EQ(seam.recordedSteps(StepKind::change).size(), 4u);
  EXPECT_EQ(seam.recordedSteps(StepKind::other).size(), 4u);
  seam.resetSteps();
  EXPECT_EQ(outcomes(FileStep::write), "....");
  EXPECT_TRUE(seam.recordedSteps(StepKind::change).empty());
}

// A power cut keeps what was flushed; a file written but not flushed may be
// lost, torn or kept, and a name made after the folder's last flush may be lost.
TEST(MemoryFolderPowerCut, KeepsWhatWasFlushedAndMayLoseTheRest) {
  MemoryFolder memory(FolderFiles{{"current.txt", "old\n"}});
  Disk disk = accountsDisk();
  disk.calls = &memory.calls();
  FileHandle file = noFile;
  ASSERT_TRUE(createExclusive(disk, "current.txt.new", "current.txt", file).done());
  WrittenBytes written;
  ASSERT_TRUE(writeAll(disk, file, "current.txt.new", "new!\n", written).done());
  // Closing does not flush, and the folder is not flushed either, so both the bytes and the name
  // of the new file are still at risk.
  ASSERT_TRUE(closeFile(disk, file).done());
  // A set, so that neither the order of the states nor a repeated one matters to the comparison.
  std::set<std::string> states;
  for (const FolderFiles& state : memory.powerCutStates()) {
    std::string text;
    for (const auto& [name, bytes] : state) text += name + "=" + bytes + ";";
    states.insert(text);
  }
  const std::string newLine = withProgramLineEnds("new!\n");
  // In turn: the new name lost, the name kept with no bytes, the whole text kept, and the text
  // torn at half its length. With a one-byte line end that is 5 / 2 = 2 bytes, "ne".
  EXPECT_EQ(states, (std::set<std::string>{
                        "current.txt=old\n;", "current.txt=old\n;current.txt.new=;",
                        "current.txt=old\n;current.txt.new=" + newLine + ";",
                        "current.txt=old\n;current.txt.new=" + newLine.substr(0, newLine.size() / 2) + ";"}));
  ASSERT_TRUE(removeFile(disk, "current.txt.new").done());
  // The folder flush may fail only where renames are written through, since durability does not
  // rest on it there.
  ASSERT_TRUE(flushFolderOf(disk, "current.txt").done() || renamesAreWrittenThrough);
  EXPECT_EQ(memory.files(), (FolderFiles{{"current.txt", "old\n"}}));
}

}  // namespace
