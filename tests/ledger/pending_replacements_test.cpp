// The start finishes a change of several files from its list of pending
// renames, and trusts the list only when it names the program's own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "ledger/file_replace.h"
#include "support/storage_fixture.h"

namespace fs = std::filesystem;

namespace {

// Each test starts with three files in the accounts folder and one outside it, each with a
// replacement waiting under the same name plus .new. Finishing a rename shows twice: the old
// content changes and the .new file disappears.
class PendingReplacements : public StorageTest {
 protected:
  void SetUp() override {
    // notes.txt has a replacement ready like the others but is not one of the program's files, so
    // a list naming it must be refused.
    for (const char* name : {"current.txt", "savings.txt", "notes.txt"}) {
      folder.write(name, std::string("old ") + name);
      folder.write(std::string(name) + ".new", std::string("new ") + name);
    }
    outside.write("victim.txt", "old victim");
    outside.write("victim.txt.new", "new victim");
  }
  // Both halves of each pair are compared, so a rename, a deletion or a copy would be noticed.
  void expectNothingTouched() const {
    for (const char* name : {"current.txt", "savings.txt", "notes.txt"}) {
      EXPECT_EQ(folder.read(name), std::string("old ") + name);
      EXPECT_EQ(folder.read(std::string(name) + ".new"), std::string("new ") + name);
    }
    EXPECT_EQ(outside.read("victim.txt"), "old victim");
    EXPECT_EQ(outside.read("victim.txt.new"), "new victim");
  }
  TempFolder outside;
};

TEST_F(PendingReplacements, AListOfTheProgramsOwnFilesIsFinishedAndRemoved) {
  // Also as Windows writes it, and with a file whose rename was already done.
  fs::remove(folder.path() / "savings.txt.new");
  folder.write("accounts.pending", "current.txt\r\nsavings.txt\r\n");
  EXPECT_EQ(problemText(finishPendingReplacements(folder.path().string())), "no problem");
  EXPECT_EQ(folder.read("current.txt"), "new current.txt");
  // With no .new file left the rename counts as done: the file keeps its content and no problem is
  // raised.
  EXPECT_EQ(folder.read("savings.txt"), "old savings.txt");
  // The list itself is gone, and notes.txt.new still waits because the list did not name it.
  EXPECT_EQ(folder.listing(), "current.txt\nnotes.txt\nnotes.txt.new\nsavings.txt\n");
}

TEST_F(PendingReplacements, AListNamingAnythingElseIsLeftAloneAndReported) {
  // With the two temporary folders side by side, going up one level and down into this name
  // reaches the outside file.
  const std::string outsideName = outside.path().filename().string();
  // A list is taken whole or not at all: with "current.txt" followed by "notes.txt", the first
  // must stay unrenamed too, so every name has to be checked before the first rename. A last line
  // without its line end is refused even when the name is a good one.
  const struct {
    const char* name;
    std::optional<std::string> list;   // none: a folder takes the list's name
  } cases[] = {
      {"an absolute path", (outside.path() / "victim.txt").string() + "\n"},
      {"a path up and out of the folder", "../" + outsideName + "/victim.txt\n"},
      {"a file that is not the program's", "notes.txt\n"},
      {"the program's file and another", "current.txt\nnotes.txt\n"},
      {"a data file given with a folder", "./current.txt\n"},
      {"an empty line", "current.txt\n\nsavings.txt\n"},
      {"an over-long line", "current.txt" + std::string(5000, 'x') + "\n"},
      {"a list longer than the program ever writes", [] {
         std::string names;
         // Each line is a permitted name, so only the length, 12,000 bytes, speaks against this
         // list.
         for (int repeat = 0; repeat < 1000; ++repeat) names += "current.txt\n";
         return names;
       }()},
      {"no line end", "current.txt"},
      {"nothing", ""},
      {"a folder", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A refused list stays in place, so the one from the previous case must be cleared before the
    // next file or folder takes its name.
    fs::remove_all(folder.path() / "accounts.pending");
    if (c.list) folder.write("accounts.pending", *c.list);
    else fs::create_directory(folder.path() / "accounts.pending");
    const auto problem = finishPendingReplacements(folder.path().string());
    EXPECT_EQ(problemText(problem), pathOf("accounts.pending") +
                                        "|0|was not used: it may only name the accounts' own files, one on each line");
    EXPECT_FALSE(problem && problem->recorded);
    expectNothingTouched();
    if (c.list) {
      EXPECT_EQ(folder.read("accounts.pending"), *c.list);
    }
    // The list's name appears whether it is a file or a folder, so one listing fits all the cases.
    EXPECT_EQ(folder.listing(),
              "accounts.pending\ncurrent.txt\ncurrent.txt.new\nnotes.txt\nnotes.txt.new\nsavings.txt\nsavings.txt.new\n");
  }
}

// The .new files from SetUp are present here, yet without a list they are not moved into place.
TEST_F(PendingReplacements, NoListMeansNothingToDo) {
  EXPECT_EQ(problemText(finishPendingReplacements(folder.path().string())), "no problem");
  expectNothingTouched();
}

}  // namespace
