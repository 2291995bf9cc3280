/*
 * Replaces files through the fixture's disk and checks both the saved text and what is left in the
 * folder. A single file must end up with exactly the given bytes, or keep its old text when the
 * change is refused. For files changed together, a failure at the second must leave the first as
 * it was. problemText turns each outcome into a line of text, so success and failure are compared
 * alike, and the listings catch leftover temporary files.
 */
#include "files/file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/file_read.h"
#include "support/replace_whole_files.h"
#include "support/storage_fixture.h"

namespace fs = std::filesystem;

namespace {

// Failures here must not depend on permissions: the tests also run as root.
class FileReplace : public StorageTest {};

const std::string kOld = "1 01/15/07 Trans A -300\n0 00/00/00 none n 0  \n";
const std::string kNew = "1 01/15/07 Trans A -300\n2 03/05/07 food t -12.5\n0 00/00/00 none n 0  \n";

TEST_F(FileReplace, WritesExactlyTheTextAndLeavesNoTemporaryFile) {
  // The length is given because a C string would end at the zero byte: 22 characters of words,
  // then five more up to the x make 27, and the 28th is the literal's own closing zero.
  const std::string text = std::string("no line end at the end\r\n\t\0x", 28);
  ASSERT_EQ(problemText(replaceFile(host.disk, pathOf("today.txt"), text)), "no problem");
  EXPECT_EQ(saved("today.txt"), text);
  EXPECT_EQ(folder.listing(), "today.txt\n");
}

TEST_F(FileReplace, ReplacesALongerFileWhole) {
  // Much longer than kOld, so writing over the file without cutting it would leave a tail of the
  // old text.
  folder.write("current.txt", kNew + kNew);
  ASSERT_EQ(problemText(replaceFile(host.disk, pathOf("current.txt"), kOld)), "no problem");
  EXPECT_EQ(saved("current.txt"), kOld);
  // An empty text is a valid replacement: it leaves an empty file, not a missing one.
  ASSERT_EQ(problemText(replaceFile(host.disk, pathOf("current.txt"), "")), "no problem");
  EXPECT_EQ(saved("current.txt"), "");
  EXPECT_EQ(folder.listing(), "accounts.history\ncurrent.txt\n");
}

TEST_F(FileReplace, ALeftoverTemporaryFileIsReplacedAndGone) {
  folder.write("current.txt", kOld);
  // Text that is no start of kNew, so appending to the leftover or keeping any part of it would
  // show.
  folder.write("current.txt.new", "half a line from an earlier cra");
  ASSERT_EQ(problemText(replaceFile(host.disk, pathOf("current.txt"), kNew)), "no problem");
  EXPECT_EQ(saved("current.txt"), kNew);
  EXPECT_EQ(folder.listing(), "accounts.history\ncurrent.txt\n");
}

TEST_F(FileReplace, KeepsThePermissionsOfTheFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows files have attributes, not POSIX permission bits";
#endif
  folder.write("current.txt", kOld);
  // Narrower than a new file usually gets, so the check fails if the replacement merely takes the
  // default permissions.
  fs::permissions(pathOf("current.txt"), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(problemText(replaceFile(host.disk, pathOf("current.txt"), kNew)), "no problem");
  EXPECT_EQ(fs::status(pathOf("current.txt")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// Read-only as writing in place would find it: no write permission (for
// root too) on POSIX, the read-only attribute on Windows.
TEST_F(FileReplace, AReadOnlyFileIsRefusedAndStaysAsItWas) {
  folder.write("current.txt", kOld);
  const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // Root could write to the file even so, which means the refusal must come from looking at the
  // permission bits, not from a failed write.
  fs::permissions(pathOf("current.txt"), writable, fs::perm_options::remove);
  EXPECT_EQ(problemText(replaceFile(host.disk, pathOf("current.txt"), kNew)),
            pathOf("current.txt") + "|0|could not be saved: it is read-only");
  EXPECT_EQ(folder.read("current.txt"), kOld);
  EXPECT_EQ(fs::status(pathOf("current.txt")).permissions() & writable, fs::perms::none);
  EXPECT_EQ(folder.listing(), "current.txt\n");
  // Windows does not delete a read-only file, so write permission is given back before the folder
  // is cleared away.
  fs::permissions(pathOf("current.txt"), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(FileReplace, AMissingFolderIsAProblem) {
  const std::string path = pathOf("no-such-folder/current.txt");
  EXPECT_EQ(problemText(replaceFile(host.disk, path, kNew)),
            path + ".new|0|could not be created: " + missingFolderReason());
  EXPECT_EQ(folder.listing(), "");
}

TEST_F(FileReplace, RewritesFilesThatBelongTogether) {
  folder.write("current.txt", kOld);
  // savings.txt does not exist yet: a change of several files may create some and replace others.
  const std::vector<FileReplacement> files = {{pathOf("current.txt"), kNew}, {pathOf("savings.txt"), "saved"}};
  ASSERT_EQ(problemText(replaceFiles(host.disk, files)), "no problem");
  EXPECT_EQ(saved("current.txt"), kNew);
  EXPECT_EQ(saved("savings.txt"), "saved");
  EXPECT_EQ(folder.listing(), "accounts.history\ncurrent.txt\nsavings.txt\n");
}

TEST_F(FileReplace, WhenOneOfFilesThatBelongTogetherFailsNoneChanges) {
  struct Case {
    const char* name;
    void (*prepare)(const TempFolder&);
    const char* secondPath;
    std::string problem;  // after the path of the second file
    const char* listing;
  };
  // The two cases fail at different places: the folder is reported under the file's own name, the
  // missing folder under the temporary name, hence the .new in the second text.
  const Case cases[] = {
      {"folder in place of the second file",
       [](const TempFolder& f) { fs::create_directory(f.path() / "savings.txt"); }, "savings.txt",
       "|0|could not be saved: Is a directory", "current.txt\nsavings.txt\n"},
      {"second file in a missing folder", [](const TempFolder&) {}, "no-such-folder/savings.txt",
       ".new|0|could not be created: " + missingFolderReason(), "current.txt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, so that nothing from the case before appears in the exact listing.
    const TempFolder fresh;
    fresh.write("current.txt", kOld);
    c.prepare(fresh);
    const std::string second = (fresh.path() / c.secondPath).string();
    const std::vector<FileReplacement> files = {{(fresh.path() / "current.txt").string(), kNew}, {second, "saved"}};
    EXPECT_EQ(problemText(replaceFiles(host.disk, files)), second + c.problem);
    EXPECT_EQ(fresh.read("current.txt"), kOld);
    EXPECT_EQ(fresh.listing(), c.listing);
  }
}

TEST_F(FileReplace, ReadsAFileWholeAndTellsAMissingOne) {
  // Mixed line ends and no final one: any translation of line ends while reading would change this
  // text.
  folder.write("current.txt", "a\r\nb\n\nc");
  const FileText present = readFileText(host.disk, pathOf("current.txt"));
  EXPECT_EQ(present.text, "a\r\nb\n\nc");
  EXPECT_FALSE(present.missing);
  EXPECT_EQ(problemText(present.problem), "no problem");

  // A missing file is no problem here. Its text is empty like that of an empty file, so only the
  // flag tells the two apart.
  const FileText missing = readFileText(host.disk, pathOf("savings.txt"));
  EXPECT_EQ(missing.text, "");
  EXPECT_TRUE(missing.missing);
  EXPECT_EQ(problemText(missing.problem), "no problem");
}

}  // namespace
