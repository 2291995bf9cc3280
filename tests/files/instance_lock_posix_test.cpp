// The one-copy lock's second look: whatever takes the lock file's name
// between the first look and the opening is refused all the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "files/instance_lock.h"
#include "support/program_runner.h"

namespace {

namespace fs = std::filesystem;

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
    disk.betweenLockLookAndOpen = [&] { c.swapIn(lock); };

    const InstanceLockResult result = lockInstance(disk, lock.string());

    EXPECT_EQ(result.state, InstanceLock::unavailable);
    EXPECT_EQ(result.obstacle, c.obstacle);
  }
}

TEST(InstanceLockMessage, AnOpenedLockFileThatCannotBeLookedAtSaysSo) {
  const InstanceLockResult result{InstanceLock::unavailable, LockObstacle::cannotCheck, "Input/output error"};
  EXPECT_EQ(lockUnavailableMessage("accounts.lock", result),
            "The accounts cannot be opened safely: accounts.lock could not be checked: Input/output error, so a "
            "second copy could not be kept out.\nStart the program again. Nothing was changed.\n");
}

}  // namespace
