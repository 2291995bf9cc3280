#pragma once

#include <string>

#include "files/disk.h"
#include "files/step_result.h"

// The lock file that keeps a second copy of the program out of a folder in
// use: two copies would each rewrite the files from their own stale reading
// and lose each other's lines.
inline const std::string instanceLockPath = "accounts.lock";

enum class InstanceLock {
  taken,          // this copy holds the lock until it ends
  heldElsewhere,  // another running copy holds it
  unavailable,    // no lock could be had: the copy must not run unguarded
};

// Why no lock could be had, to tell the user what is in the way.
enum class LockObstacle {
  none,
  folder,         // a folder has the lock file's name
  link,           // a symbolic link has it: a lock is never taken through one
  notAPlainFile,  // a named pipe, a device or the like has it
  cannotCreate,   // there is no lock file and none could be made (say, a read-only folder)
  cannotOpen,     // the lock file is there but could not be opened, not even for reading
  cannotCheck,    // what was opened could not be looked at
  cannotLock,     // the system refused the lock itself (say, a network drive without locks)
};

struct InstanceLockResult {
  InstanceLock state = InstanceLock::unavailable;
  LockObstacle obstacle = LockObstacle::none;
  std::string systemReason;  // the system's own words, for cannotCreate, cannotOpen, cannotCheck and cannotLock
};

// Takes an exclusive lock on the lock file, without waiting. The operating
// system releases it when the process ends, however it ends, so a copy that
// was killed never keeps the next one out. Where an open file can be removed
// (POSIX), the folder that holds the lock file is locked first as well, so
// that a second copy is kept out even after the lock file was removed, and
// the lock file taken is kept in the disk's heldLock; a folder that cannot
// be locked (one the user may not read, a file system without locks on
// folders) leaves the lock file and that check as the guard. A lock file
// that may not be written (read-only, or another user's in a shared folder)
// is locked through a handle opened for reading. A symbolic link is never
// followed. The disk's betweenLockLookAndOpen runs between the first look at
// the lock file and its opening. A lock held elsewhere is looked at again a
// few times, a moment apart, before it counts as held: a reader's look takes
// it for an instant.
InstanceLockResult lockInstance(Disk& disk, const std::string& path);

// How the lock is taken: lockInstance for the program; tests that run one
// start or command after another in one process give one that does not
// hold it, as the process's lock would keep each later one out.
using LockTaker = InstanceLockResult (*)(Disk& disk, const std::string& path);

// Whether the lock file this copy holds is still the one its folder names:
// removed or replaced, another copy may have started and be writing, so the
// change is refused with the problem naming the lock file, and nothing is
// changed. Nothing held (the disk's heldLock unset), nothing to check.
[[nodiscard]] ChangeResult heldLockStillNamed(const Disk& disk);

// Why a change is refused when the held lock file is no longer the one the
// folder names: it is gone, something else stands there, or what stands
// there could not be looked at (with the system's reason).
enum class LockNamed { removed, replaced, cannotCheck };
FileProblem heldLockProblem(const std::string& path, LockNamed why, const std::string& reason = {});
// Whether another running copy holds the lock, looked at without creating
// the lock file or taking the lock for a write: for a command that only
// reads, to tell a change under way, which that copy finishes, from one cut
// short. The look takes a shared lock for an instant and lets it go. No lock
// file, or one that is not a plain file or cannot be opened or locked, is no
// running copy: the program does not run without its lock.
[[nodiscard]] bool lockHeldElsewhere(const Disk& disk, const std::string& path);

// Two lines for the user: why no lock could be had and what to do about it.
std::string lockUnavailableMessage(const std::string& path, const InstanceLockResult& result);
