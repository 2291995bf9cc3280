// Why no lock could be had, told to the user; the lock itself is the disk's
// table's (disk_calls.h), in platform_posix.cpp and platform_windows.cpp.
#include "files/instance_lock.h"

#include <chrono>
#include <thread>

// A reader's look at the lock (lockHeldElsewhere) holds it, shared, for the
// instant between its open and its close. A start that meets the lock held
// looks again a few times, a moment apart, so that it never says another
// copy holds the accounts when a reader only looked.
InstanceLockResult lockInstance(Disk& disk, const std::string& path) {
  constexpr int lookAgain = 3;
  constexpr std::chrono::milliseconds moment{2};
  InstanceLockResult result = disk.calls->lock(*disk.calls, disk, path);
  for (int look = 0; look < lookAgain && result.state == InstanceLock::heldElsewhere; ++look) {
    std::this_thread::sleep_for(moment);
    result = disk.calls->lock(*disk.calls, disk, path);
  }
  return result;
}

ChangeResult heldLockStillNamed(const Disk& disk) { return disk.calls->heldLockStillNamed(*disk.calls, disk); }

bool lockHeldElsewhere(const Disk& disk, const std::string& path) {
  return disk.calls->lockHeldElsewhere(*disk.calls, path);
}

std::string lockUnavailableMessage(const std::string& path, const InstanceLockResult& result) {
  std::string why;
  std::string whatToDo;
  switch (result.obstacle) {
    case LockObstacle::folder:
      why = path + " is a folder";
      whatToDo = "Move that folder away, then start again.";
      break;
    case LockObstacle::link:
      why = path + " is a symbolic link";
      whatToDo = "Remove the link, then start again.";
      break;
    case LockObstacle::notAPlainFile:
    case LockObstacle::none:
      why = path + " is not a plain file";
      whatToDo = "Remove it, then start again.";
      break;
    case LockObstacle::cannotCreate:
      why = path + " could not be created: " + result.systemReason;
      whatToDo = "Start the program in a folder you may write to.";
      break;
    case LockObstacle::cannotOpen:
      why = path + " could not be opened: " + result.systemReason;
      whatToDo = "Make it readable for you, or remove it, then start again.";
      break;
    case LockObstacle::cannotCheck:
      why = path + " could not be checked: " + result.systemReason;
      whatToDo = "Start the program again.";
      break;
    case LockObstacle::cannotLock:
      why = path + " could not be locked: " + result.systemReason;
      whatToDo = "Keep the accounts in a folder on a disk that allows file locks.";
      break;
  }
  return "The accounts cannot be opened safely: " + why + ", so a second copy could not be kept out.\n" + whatToDo +
         " Nothing was changed.\n";
}

FileProblem heldLockProblem(const std::string& path, LockNamed why, const std::string& reason) {
  const std::string restart = ", so another copy may have started and be writing; close this window and start again";
  switch (why) {
    case LockNamed::removed: return FileProblem{path, 0, "was removed while the accounts were open" + restart};
    case LockNamed::replaced: return FileProblem{path, 0, "was replaced while the accounts were open" + restart};
    case LockNamed::cannotCheck: break;
  }
  return FileProblem{path, 0, "could not be looked at to make sure that no other copy holds the accounts: " + reason};
}
