// The one-copy lock's second look: whatever takes the lock file's name
// between the first look and the opening is refused all the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "files/file_replace.h"
#include "files/instance_lock.h"
#include "support/program_runner.h"

namespace {

namespace fs = std::filesystem;

// One change made behind the lock's back: what stands there at the first look, what takes its
// place, and the obstacle that must be reported.
struct SwapCase {
  const char* name;
  bool lockFileFirst;  // a plain lock file is there at the first look
  std::function<void(const fs::path&)> swapIn;
  LockObstacle obstacle;
};

const SwapCase kSwaps[] = {
    {"a named pipe for the lock file", true,
     [](const fs::path& lock) {
       fs::remove(lock);
       ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0);
     },
     LockObstacle::notAPlainFile},
    {"a named pipe where there was nothing", false,
     [](const fs::path& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }, LockObstacle::notAPlainFile},
    {"a folder for the lock file", true,
     [](const fs::path& lock) {
       fs::remove(lock);
       fs::create_directory(lock);
     },
     LockObstacle::folder},
    {"a link for the lock file", true,
     [](const fs::path& lock) {
       // The old name has to go first, as a link cannot be made over an existing entry. Its target
       // does not exist, so the link itself must be noticed.
       fs::remove(lock);
       fs::create_symlink("elsewhere", lock);
     },
     LockObstacle::link},
};

TEST(InstanceLockSecondLook, RefusesWhatTookTheNameAfterTheFirstLook) {
  for (const SwapCase& c : kSwaps) {
    SCOPED_TRACE(c.name);
    const TempFolder folder;
    const fs::path lock = folder.path() / "accounts.lock";
    if (c.lockFileFirst) folder.write("accounts.lock", "");
    Disk disk;
    // Runs inside lockInstance, after the first look has passed and before the file is opened. The
    // captured references stay valid because the call ends within this turn of the loop.
    disk.betweenLockLookAndOpen = [&] { c.swapIn(lock); };

    const InstanceLockResult result = lockInstance(disk, lock.string());

    EXPECT_EQ(result.state, InstanceLock::unavailable);
    EXPECT_EQ(result.obstacle, c.obstacle);
  }
}

// The descriptors that hold these locks stay open to the end of the test
// process, as the program's do to its end.
TEST(InstanceLockFolder, KeepsASecondCopyOutOnceTheLockFileIsGoneAndTheFirstChangesNothing) {
  const TempFolder folder;
  const fs::path lock = folder.path() / "accounts.lock";
  const std::string current = (folder.path() / "current.txt").string();
  folder.write("current.txt", "old");
  // Two Disk objects in one process stand for two copies of the program, so a lock owned by the
  // process as a whole would not keep the second out.
  Disk first;
  ASSERT_EQ(lockInstance(first, lock.string()).state, InstanceLock::taken);
  EXPECT_FALSE(replaceFile(first, current, "new").failed());
  EXPECT_EQ(folder.read("current.txt"), "new");

  fs::remove(lock);
  Disk second;
  EXPECT_EQ(lockInstance(second, lock.string()).state, InstanceLock::heldElsewhere);
  // Had the second copy made a new lock file, the first would report its lock as replaced rather
  // than removed below.
  EXPECT_FALSE(fs::exists(lock));
  EXPECT_FALSE(second.heldLock);

  // The first copy still holds its lock, but the name no longer leads to it, so it refuses its own
  // changes and names the lock file as the problem.
  const std::optional<FileProblem> removed = replaceFile(first, current, "newer").asOptional();
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->path, lock.string());
  EXPECT_TRUE(removed->what.starts_with("was removed while the accounts were open"));
  // A file of the same name is not the same file: making it again does not let the first copy go
  // on, it only changes the reason given.
  folder.write("accounts.lock", "");
  const std::optional<FileProblem> replaced = replaceFile(first, current, "newer").asOptional();
  ASSERT_TRUE(replaced);
  EXPECT_TRUE(replaced->what.starts_with("was replaced while the accounts were open"));
  EXPECT_EQ(folder.read("current.txt"), "new");
  EXPECT_EQ(folder.listing(), "accounts.lock\ncurrent.txt\n");
}

TEST(InstanceLockMessage, AnOpenedLockFileThatCannotBeLookedAtSaysSo) {
  // Built by hand, so that the wording is tested without a real disk error. The last field is the
  // system's reason, which the message repeats.
  const InstanceLockResult result{InstanceLock::unavailable, LockObstacle::cannotCheck, "Input/output error"};
  EXPECT_EQ(lockUnavailableMessage("accounts.lock", result),
            "The accounts cannot be opened safely: accounts.lock could not be checked: Input/output error, so a "
            "second copy could not be kept out.\nStart the program again. Nothing was changed.\n");
}

}  // namespace
