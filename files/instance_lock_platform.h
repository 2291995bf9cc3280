#pragma once

// What instance_lock.cpp gives the platform files that take the lock
// (instance_lock_posix.cpp, instance_lock_windows.cpp).
#include <string>

#include "files/instance_lock.h"

InstanceLockResult outcome(InstanceLock state);
InstanceLockResult obstacle(LockObstacle what, std::string reason = {});

// Runs the disk's betweenLockLookAndOpen, after the first look at the lock file.
void afterFirstLook(Disk& disk);
