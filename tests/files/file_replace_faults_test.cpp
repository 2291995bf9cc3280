/*
 * Calls replaceFile and replaceFiles without a disk argument, with a target in a folder that does
 * not exist. The failure must name the temporary file that could not be created, and the folder
 * listing shows that nothing was left behind.
 */
#include <gtest/gtest.h>

#include "files/file_replace.h"
#include "support/program_runner.h"
#include "support/replace_whole_files.h"

namespace {

TEST(FileReplaceFaults, AMissingFolderIsReportedAndNothingIsCreated) {
  const TempFolder folder;
  const std::string path = (folder.path() / "gone" / "current.txt").string();
  const auto problem = replaceFile(path, "0 00/00/00 none n 0  \n");
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->describe(), path + ".new could not be created: " + missingFolderReason());
  EXPECT_EQ(folder.listing(), "");
}

TEST(FileReplaceFaults, WhenOneOfSeveralFilesCannotBeWrittenNoneChanges) {
  const TempFolder folder;
  folder.write("current.txt", "old current\n");
  // The writable file comes first, so leaving it unchanged takes more than stopping at the first
  // failure.
  const FileReplacement files[] = {
      {(folder.path() / "current.txt").string(), "new current\n"},
      {(folder.path() / "gone" / "savings.txt").string(), "new savings\n"},
  };
  const auto problem = replaceFiles(files);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->describe(), files[1].path + ".new could not be created: " + missingFolderReason());
  EXPECT_EQ(folder.read("current.txt"), "old current\n");
  EXPECT_EQ(folder.listing(), "current.txt\n");
}

}  // namespace
