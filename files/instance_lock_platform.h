#pragma once

// What taking the lock means on every system, for the platform files that
// take it (instance_lock_posix.cpp, instance_lock_windows.cpp).
#include <string>
#include <utility>

#include "files/disk.h"
#include "files/instance_lock.h"

inline InstanceLockResult outcome(InstanceLock state) { return InstanceLockResult{state, LockObstacle::none, {}}; }

inline InstanceLockResult obstacle(LockObstacle what, std::string reason = {}) {
  return InstanceLockResult{InstanceLock::unavailable, what, std::move(reason)};
}

// Runs the disk's betweenLockLookAndOpen, after the first look at the lock file.
inline void afterFirstLook(Disk& disk) {
  if (disk.betweenLockLookAndOpen) disk.betweenLockLookAndOpen();
}
