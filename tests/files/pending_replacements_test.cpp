// The start finishes a change of several files from its list of pending
// renames, and trusts the list only when it names the program's own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "files/checksum.h"
#include "files/file_replace.h"
#include "support/storage_fixture.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

// Starts every test with three files, each with its new version waiting beside it. notes.txt does
// not belong to the program, and the victim pair lies outside the folder, so a rename done on the
// word of a bad list would show in one of them.
class PendingReplacements : public StorageTest {
 protected:
  void SetUp() override {
    for (const char* name : {"current.txt", "savings.txt", "notes.txt"}) {
      folder.write(name, std::string("old ") + name);
      folder.write(std::string(name) + ".new", std::string("new ") + name);
    }
    outside.write("victim.txt", "old victim");
    outside.write("victim.txt.new", "new victim");
  }
  // A rename would change two things at once, the text under the plain name and the presence of
  // the .new file, so both are checked for each pair.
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

// The entry the program writes for a new version with this text.
std::string entryFor(const std::string& name, const std::string& text) {
  // The size counts bytes: for current.txt with the text "new current.txt" the entry starts
  // "current.txt 15 ", followed by the checksum and a line end.
  return name + " " + std::to_string(text.size()) + " " + checksumText(checksumOf(text)) + "\n";
}

const std::string listHeader = "accounts.pending 2\n";

TEST_F(PendingReplacements, AListOfTheProgramsOwnFilesIsFinishedAndRemoved) {
  // Also as Windows writes it, with a file whose rename was already done and
  // a stale copy of it beside it, and a leftover that no list names.
  folder.write("savings.txt", "new savings.txt");
  // savings.txt already holds the text its entry describes, so this copy is no longer needed and
  // must be gone at the end.
  folder.write("savings.txt.new", "new savings.txt");
  // Has no datestor.txt beside it and no entry in the list. It is removed as one of the program's
  // own names, while notes.txt.new stays.
  folder.write("datestor.txt.new", "01 02 07");
  // Only the header ends in \r\n, the entries end in \n, so both line ends have to be accepted
  // within one list.
  const std::string list = "accounts.pending 2\r\n" + entryFor("current.txt", "new current.txt") +
                           entryFor("savings.txt", "new savings.txt");
  folder.write("accounts.pending", list);
  EXPECT_EQ(problemText(finishPendingReplacements(host.disk, folder.path().string())), "no problem");
  EXPECT_EQ(folder.read("current.txt"), "new current.txt");
  EXPECT_EQ(folder.read("savings.txt"), "new savings.txt");
  EXPECT_EQ(folder.listing(), "current.txt\nnotes.txt\nnotes.txt.new\nsavings.txt\n");
}

// What the start finds instead of the new version its list describes: it
// never puts anything in place, keeps the list and every file, and says so.
TEST_F(PendingReplacements, AWaitingChangeThatDoesNotMatchIsNeverPutInPlace) {
  // 44 bytes, 22 in each line. The cut version keeps 20 of them and fails by its size, while the
  // versions with 6000 and 4000 are also 44 bytes long, so only the checksum tells them apart.
  const std::string whole = "1 01/15/07 Pay t 5000\n0 00/00/00 none n 0  \n";
  const std::string described = listHeader + entryFor("current.txt", whole);
  const std::string notMatching =
      "|0|waits with a change to current.txt that current.txt.new does not match (it is cut short, changed, from "
      "elsewhere or not a plain file), so nothing of it was put in place";
  // With the new version gone, current.txt itself is compared with the entry, since a rename that
  // was already done would leave exactly that text there.
  const std::string missing =
      "|0|waits with a change to current.txt whose new version current.txt.new is missing, and current.txt is not "
      "that change either, so nothing of it was put in place";
  const struct {
    const char* name;
    std::string list;
    std::function<void(TempFolder&)> plant;  // what stands as current.txt.new
    std::string problem;
  } cases[] = {
      {"truncated", described, [&](TempFolder& f) { f.write("current.txt.new", whole.substr(0, 20)); }, notMatching},
      {"empty", described, [](TempFolder& f) { f.write("current.txt.new", ""); }, notMatching},
      {"another household's, of the same size", described,
       [&](TempFolder& f) { f.write("current.txt.new", "1 01/15/07 Pay t 6000\n0 00/00/00 none n 0  \n"); },
       notMatching},
      {"deleted, and current.txt not the change", described,
       [](TempFolder& f) { fs::remove(f.path() / "current.txt.new"); }, missing},
#ifndef _WIN32
      {"a link to a matching file", described,
       [&](TempFolder& f) {
         // Read through the link, the size and checksum would both agree, so the refusal rests on
         // the new version not being a plain file.
         f.write("elsewhere.txt", whole);
         fs::remove(f.path() / "current.txt.new");
         fs::create_symlink("elsewhere.txt", f.path() / "current.txt.new");
       },
       notMatching},
      {"a named pipe", described,
       [](TempFolder& f) {
         fs::remove(f.path() / "current.txt.new");
         ASSERT_EQ(mkfifo((f.path() / "current.txt.new").c_str(), 0600), 0);
       },
       notMatching},
#endif
      {"stale: an older change's new version", described,
       [](TempFolder& f) { f.write("current.txt.new", "1 01/10/07 Pay t 4000\n0 00/00/00 none n 0  \n"); },
       notMatching},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder household;
    household.write("current.txt", "old current.txt");
    // A new version that fits the list is written first and then spoiled by plant, so each case
    // differs from a change that could be finished only in what was planted.
    household.write("current.txt.new", whole);
    household.write("accounts.pending", c.list);
    c.plant(household);
    // Taken after planting, because some cases add or remove a file themselves.
    const std::string before = household.listing();
    const auto problem = finishPendingReplacements(host.disk, household.path().string()).asOptional();
    EXPECT_EQ(problemText(problem), (household.path() / "accounts.pending").string() + c.problem);
    // The first half keeps an absent problem from being read; the comparison above has already
    // reported that.
    EXPECT_FALSE(problem && problem->recorded);
    EXPECT_EQ(household.read("current.txt"), "old current.txt");
    EXPECT_EQ(household.read("accounts.pending"), c.list);
    EXPECT_EQ(household.listing(), before);
  }
}

TEST_F(PendingReplacements, AListNamingAnythingElseIsLeftAloneAndReported) {
  const std::string outsideName = outside.path().filename().string();
  // Entries made with entryFor fit the waiting versions in size and checksum, so the names or the
  // form of the list must be the reason for refusing them, not the contents.
  const struct {
    const char* name;
    std::optional<std::string> list;  // none: a folder takes the list's name
  } cases[] = {
      {"an absolute path", listHeader + entryFor((outside.path() / "victim.txt").string(), "new victim")},
      {"a path up and out of the folder", listHeader + entryFor("../" + outsideName + "/victim.txt", "new victim")},
      {"a file that is not the program's", listHeader + entryFor("notes.txt", "new notes.txt")},
      {"the program's file and another",
       listHeader + entryFor("current.txt", "new current.txt") + entryFor("notes.txt", "new notes.txt")},
      {"a data file given with a folder", listHeader + entryFor("./current.txt", "new current.txt")},
      {"an empty line",
       listHeader + entryFor("current.txt", "new current.txt") + "\n" + entryFor("savings.txt", "new savings.txt")},
      {"an over-long line", listHeader + "current.txt" + std::string(5000, 'x') + " 15 0123456789abcdef\n"},
      {"a list longer than the program ever writes",
       [] {
         std::string list = listHeader;
         // The same valid entry 200 times: no single line is wrong, only the list as a whole.
         for (int repeat = 0; repeat < 200; ++repeat) list += entryFor("current.txt", "new current.txt");
         return list;
       }()},
      {"no line end", listHeader + entryFor("current.txt", "new current.txt").substr(0, 20)},
      {"no entry", listHeader},
      {"a checksum in capitals", listHeader + "current.txt 15 0123456789ABCDEF\n"},
      {"names without sizes and checksums", "current.txt\nsavings.txt\n"},
      {"another version's header", "accounts.pending 1\n" + entryFor("current.txt", "new current.txt")},
      {"nothing", ""},
      {"a folder", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears whatever the case before left under this name, a file or a folder, and does nothing
    // when there is none.
    fs::remove_all(folder.path() / "accounts.pending");
    if (c.list)
      folder.write("accounts.pending", *c.list);
    else
      fs::create_directory(folder.path() / "accounts.pending");
    const auto problem = finishPendingReplacements(host.disk, folder.path().string()).asOptional();
    // A folder is named for what it is, and is left as any list that cannot be read.
    EXPECT_EQ(problemText(problem),
              pathOf("accounts.pending") +
                  (c.list ? "|0|was not used: it may only name the accounts' own files, one on each line"
                          : "|0|could not be read: it is a folder"));
    EXPECT_FALSE(problem && problem->recorded);
    // Some of these lists name current.txt correctly before the part that is wrong. One bad line
    // refuses the whole list, so even that file keeps its old text.
    expectNothingTouched();
    if (c.list) {
      EXPECT_EQ(folder.read("accounts.pending"), *c.list);
    }
    // The program's own .new files are still here, though they would be removed if there were no
    // list: a list that cannot be used holds back that clearing too.
    EXPECT_EQ(
        folder.listing(),
        "accounts.pending\ncurrent.txt\ncurrent.txt.new\nnotes.txt\nnotes.txt.new\nsavings.txt\nsavings.txt.new\n");
  }
}

// A new version that no list names never finished and was never reported
// as made: the start removes the program's own, and only those.
TEST_F(PendingReplacements, WithoutAListUnnamedNewVersionsAreRemoved) {
  // A list still under its temporary name does not count as a list. It is removed with the other
  // unfinished files, and nothing is renamed because of it.
  folder.write("accounts.pending.new", "accounts.pending 2\n");
  EXPECT_EQ(problemText(finishPendingReplacements(host.disk, folder.path().string())), "no problem");
  // The plain files were not changed by the removal: current.txt.new and savings.txt.new are gone,
  // and notes.txt.new stays because the name is not the program's.
  EXPECT_EQ(folder.listing(), "current.txt\nnotes.txt\nnotes.txt.new\nsavings.txt\n");
  EXPECT_EQ(outside.read("victim.txt.new"), "new victim");
}

}  // namespace
