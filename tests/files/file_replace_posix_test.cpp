// Replacing files that are links, or beside odd leftovers, and keeping
// permissions and owners: things only POSIX file systems show this way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "files/file_replace.h"
#include "support/fault_seam.h"
#include "support/replace_whole_files.h"
#include "support/storage_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string kOld = "1 01/15/07 Trans A -300\n0 00/00/00 none n 0  \n";
// Longer than kOld by one line before the last, so neither the old text nor a part of the new one
// passes for it.
const std::string kNew = "1 01/15/07 Trans A -300\n2 03/05/07 food t -12.5\n0 00/00/00 none n 0  \n";

class FileReplacePosix : public StorageTest {
 protected:
  // Follows links, so a link gives the status of its file. If the call fails, the test is marked
  // failed and a zeroed status comes back. The word struct is needed because the function stat
  // hides the type of the same name.
  struct stat statusOf(const std::string& name) const {
    struct stat status {};
    EXPECT_EQ(::stat(pathOf(name).c_str(), &status), 0) << name;
    return status;
  }
  // A second folder for links to lead to, so that a file made beside the link and one made beside
  // its target show up in different listings.
  TempFolder elsewhere;
};

TEST_F(FileReplacePosix, ALinkStaysALinkAndTheFileItLeadsToIsReplacedInItsOwnFolder) {
  elsewhere.write("real.txt", kOld);
  fs::create_symlink(elsewhere.path() / "real.txt", pathOf("current.txt"));
  ASSERT_EQ(problemText(replaceFile(host.disk, pathOf("current.txt"), kNew)), "no problem");
  EXPECT_TRUE(fs::is_symlink(pathOf("current.txt")));
  EXPECT_EQ(elsewhere.read("real.txt"), kNew);
  // The temporary file has to be made and renamed beside real.txt, since a rename onto the link
  // would replace the link itself. Nothing of it stays here, while accounts.history appears in the
  // link's folder.
  EXPECT_EQ(elsewhere.listing(), "real.txt\n");
  EXPECT_EQ(folder.listing(), "accounts.history\ncurrent.txt\n");
}

TEST_F(FileReplacePosix, ARelativeChainOfLinksIsFollowedToItsFile) {
  fs::create_directory(pathOf("kept"));
  folder.write("kept/real.txt", kOld);
  // Each relative link is read from the folder that holds it: current.txt leads to middle, and
  // middle to kept/real.txt.
  fs::create_symlink("kept/real.txt", pathOf("middle"));
  fs::create_symlink("middle", pathOf("current.txt"));
  ASSERT_EQ(problemText(replaceFile(host.disk, pathOf("current.txt"), kNew)), "no problem");
  EXPECT_EQ(folder.read("kept/real.txt"), kNew);
  EXPECT_TRUE(fs::is_symlink(pathOf("current.txt")));
  EXPECT_TRUE(fs::is_symlink(pathOf("middle")));
  EXPECT_EQ(folder.listing(), "accounts.history\ncurrent.txt\nkept\nmiddle\n");
}

TEST_F(FileReplacePosix, AWaitingChangeToALinkedFileIsFinishedThroughTheLink) {
  elsewhere.write("savings.txt", kOld);
  fs::create_symlink(elsewhere.path() / "savings.txt", pathOf("savings.txt"));
  folder.write("current.txt", kOld);
  const FileReplacement files[] = {{pathOf("current.txt"), kNew}, {pathOf("savings.txt"), kNew}};
  // Step numbers start at 1, so 0 lets the whole change succeed while its steps are still recorded
  // for the count below.
  seam.failStepNumber(StepKind::change, 0);
  ASSERT_EQ(problemText(replaceFiles(host.disk, files)), "no problem");
  // Counts up to and including the rename onto savings.txt: if that were the seventh recorded
  // step, the loop would stop at 7, the number failStepNumber takes.
  int savingsRename = 0;
  for (const StepRecord& step : seam.recordedSteps(StepKind::change)) {
    ++savingsRename;
    // The rename is recorded with the real file as its target, not the link, so the comparison
    // uses the path in the other folder.
    if (step.step == FileStep::rename && step.target == (elsewhere.path() / "savings.txt").string()) break;
  }
  // Puts both old texts back, because the counted number only fits a second run that makes the
  // same change again.
  folder.write("current.txt", kOld);
  elsewhere.write("savings.txt", kOld);
  seam.failStepNumber(StepKind::change, savingsRename);
  const auto problem = replaceFiles(host.disk, files).asOptional();
  // Drops the planned failure, so that it cannot strike while the waiting change is finished
  // below.
  seam.resetSteps();
  ASSERT_TRUE(problem);
  EXPECT_TRUE(problem->recorded);
  // The problem names the path the caller gave, the link, although the step that failed worked on
  // the file behind it.
  EXPECT_EQ(problem->path, pathOf("savings.txt"));
  // The waiting new version stands beside the real file, so finishing the change has to follow the
  // link again to find it.
  EXPECT_TRUE(elsewhere.has("savings.txt.new"));

  EXPECT_EQ(problemText(finishPendingReplacements(host.disk, folder.path().string())), "no problem");
  EXPECT_TRUE(fs::is_symlink(pathOf("savings.txt")));
  EXPECT_EQ(elsewhere.read("savings.txt"), kNew);
  EXPECT_EQ(folder.read("current.txt"), kNew);
  EXPECT_EQ(elsewhere.listing(), "savings.txt\n");
  EXPECT_EQ(folder.listing(), "accounts.history\ncurrent.txt\nsavings.txt\n");
}

// Whatever holds the temporary file's name is removed, never opened or
// written through: a hard link to another file or to the ledger itself, a
// symbolic link, a named pipe (opening it would wait for ever).
TEST_F(FileReplacePosix, ALeftoverAtTheTemporaryNameIsRemovedNeverWrittenThrough) {
  using Paths = const std::string&;
  // Each plant function puts one kind of leftover at the temporary name. They share one signature
  // so that they fit a plain function pointer, and leave the paths they do not use unnamed.
  const struct {
    const char* name;
    void (*plant)(Paths other, Paths ledger, Paths temporary);
  } cases[] = {
      {"hard link to another file",
       [](Paths other, Paths, Paths temporary) { fs::create_hard_link(other, temporary); }},
      {"hard link to the ledger itself",
       [](Paths, Paths ledger, Paths temporary) { fs::create_hard_link(ledger, temporary); }},
      {"symbolic link to another file",
       [](Paths other, Paths, Paths temporary) { fs::create_symlink(other, temporary); }},
      {"symbolic link to nothing",
       [](Paths, Paths, Paths temporary) { fs::create_symlink("gone/current.txt", temporary); }},
      {"named pipe", [](Paths, Paths, Paths temporary) { ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the names from the case before. Removing a link takes away the link and not its
    // target, and a name that is not there is no error.
    for (const char* name : {"current.txt", "current.txt.new", "other.txt"}) fs::remove(pathOf(name));
    folder.write("current.txt", kOld);
    folder.write("other.txt", "someone else's");
    // Planted only after both files are written, because a hard link needs an existing file to
    // point to.
    c.plant(pathOf("other.txt"), pathOf("current.txt"), pathOf("current.txt.new"));
    ASSERT_EQ(problemText(replaceFile(host.disk, pathOf("current.txt"), kNew)), "no problem");
    EXPECT_EQ(folder.read("current.txt"), kNew);
    // Through a hard or symbolic link, text written to the temporary name would land in other.txt
    // and show here.
    EXPECT_EQ(folder.read("other.txt"), "someone else's");
    EXPECT_EQ(folder.listing(), "accounts.history\ncurrent.txt\nother.txt\n");
  }
}

// A link whose file, or whose folder, is not there (a folder not mounted) is
// not a file that does not exist yet: it is refused, naming where it leads,
// and nothing is created through it, at the start of a change of several
// files too. Only a name with no entry at all is created.
TEST_F(FileReplacePosix, ALinkThatLeadsNowhereIsRefusedAndNothingIsCreatedThroughIt) {
  fs::create_directory(pathOf("mount"));
  // Two ways to lead nowhere: the folder gone is missing altogether, while mount exists and only
  // the file in it is missing.
  fs::create_symlink("gone/current.txt", pathOf("current.txt"));
  fs::create_symlink("mount/savings.txt", pathOf("savings.txt"));
  for (const char* name : {"current.txt", "savings.txt"}) {
    SCOPED_TRACE(name);
    const auto problem = replaceFile(host.disk, pathOf(name), kNew).asOptional();
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->leadsNowhere);
    EXPECT_EQ(problem->describe(),
              pathOf(name) + " is a link to " + fs::read_symlink(pathOf(name)).string() + ", which is not there");
  }
  folder.write("other.txt", kOld);
  // The good file comes first, so the bad link has to be found before any file is changed. The
  // listing below has no temporary file for other.txt either.
  const FileReplacement files[] = {{pathOf("other.txt"), kNew}, {pathOf("savings.txt"), kNew}};
  EXPECT_EQ(problemText(replaceFiles(host.disk, files)),
            pathOf("savings.txt") + "|0|is a link to mount/savings.txt, which is not there");
  EXPECT_EQ(folder.read("other.txt"), kOld);
  EXPECT_TRUE(fs::is_empty(pathOf("mount")));
  EXPECT_EQ(folder.listing(), "current.txt\nmount\nother.txt\nsavings.txt\n");

  EXPECT_EQ(problemText(replaceFile(host.disk, pathOf("new.txt"), kNew)), "no problem");
  EXPECT_EQ(folder.read("new.txt"), kNew);
}

TEST_F(FileReplacePosix, ANamedPipeOrDeviceInPlaceOfTheFileIsRefused) {
  ASSERT_EQ(::mkfifo(pathOf("current.txt").c_str(), 0600), 0);
  // This link does lead somewhere, so it is refused for the kind of thing it reaches, not as a
  // link to nothing.
  fs::create_symlink("/dev/null", pathOf("savings.txt"));
  for (const char* name : {"current.txt", "savings.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(problemText(replaceFile(host.disk, pathOf(name), kNew)),
              pathOf(name) + "|0|could not be saved: it is not a regular file");
  }
  EXPECT_EQ(fs::status(pathOf("current.txt")).type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_symlink(pathOf("savings.txt")));
  EXPECT_EQ(folder.listing(), "current.txt\nsavings.txt\n");
}

// A name whose status cannot be read is refused with the system's own
// reason; only a status read without an error and without a type is told as
// an input/output error.
TEST_F(FileReplacePosix, ANameThatCannotBeLookedAtIsRefusedWithTheSystemsReason) {
  // A link to itself: every path that goes through it fails with too many levels of links.
  fs::create_symlink("loop", pathOf("loop"));
  const struct {
    std::string name;
    // In the loop case this is accounts.pending, not current.txt, because the folder's list of
    // pending renames is looked for before the file itself.
    std::string lookedAt;  // the first name on the way that cannot be looked at
    std::errc reason;
  } cases[] = {
      {std::string(300, 'n'), std::string(300, 'n'), std::errc::filename_too_long},
      {"loop/current.txt", "loop/accounts.pending", std::errc::too_many_symbolic_link_levels},
  };
  for (const auto& name : cases) {
    SCOPED_TRACE(name.name);
    EXPECT_EQ(problemText(replaceFile(host.disk, pathOf(name.name), kNew)),
              pathOf(name.lookedAt) + "|0|could not be looked at: " + std::make_error_code(name.reason).message());
  }
  EXPECT_EQ(folder.listing(), "loop\n");
}

TEST_F(FileReplacePosix, KeepsTheExactModeWhateverTheUmask) {
  // With this mask a file created as 0664 or 0666 ends up as 0644, so those two modes only survive
  // if they are set again after creation. 0600 and 0640 show that nothing is widened.
  const mode_t before = ::umask(022);
  for (const mode_t mode : {0664, 0600, 0640, 0666}) {
    SCOPED_TRACE(mode);
    folder.write("current.txt", kOld);
    ASSERT_EQ(::chmod(pathOf("current.txt").c_str(), mode), 0);
    EXPECT_EQ(problemText(replaceFile(host.disk, pathOf("current.txt"), kNew)), "no problem");
    // The mask drops the file type, which shares the field with the mode: a regular file with mode
    // 0664 has 0100664 there.
    EXPECT_EQ(statusOf("current.txt").st_mode & 07777, mode);
  }
  ::umask(before);
}

TEST_F(FileReplacePosix, KeepsTheOwnerAndGroupWhenRunAsRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  folder.write("current.txt", kOld);
  // Plain numbers that need no account on the system. A file newly made by root would belong to
  // user 0, so a lost owner shows.
  ASSERT_EQ(::chown(pathOf("current.txt").c_str(), 4321, 4322), 0);
  ASSERT_EQ(problemText(replaceFile(host.disk, pathOf("current.txt"), kNew)), "no problem");
  EXPECT_EQ(statusOf("current.txt").st_uid, 4321u);
  EXPECT_EQ(statusOf("current.txt").st_gid, 4322u);
}

}  // namespace
