// Why no lock could be had, told to the user; the lock itself is the disk's
// table's (disk_calls.h), in platform_posix.cpp and platform_windows.cpp.
#include "files/instance_lock.h"

InstanceLockResult lockInstance(Disk& disk, const std::string& path) {
  return disk.calls->lock(*disk.calls, disk, path);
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
