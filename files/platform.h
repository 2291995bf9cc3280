#pragma once

// What the platform files (platform_posix.cpp, platform_windows.cpp) give
// the shared code of this folder beyond its own headers, which they
// implement as well (read_steps.h, system_message.h, the lock's
// lockInstance, heldLockStillNamed and lockHeldElsewhere, isReadOnly and
// renamesAreWrittenThrough), and what the shared code gives them back for
// the lock. No #ifdef: CMakeLists.txt builds one of the two files.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "files/disk.h"
#include "files/file_handle.h"
#include "files/instance_lock.h"
#include "files/step_result.h"
#include "text/reads_utf8.h"

// Replacing a file: the system calls only, for file_steps.cpp. The fault
// seam and the recording of the steps are there, once for every platform.

StepResult systemCreateExclusive(const std::string& temporary, const std::string& replaced, FileHandle& file);

// The text as the platform's text files have it: `text` itself, or its copy
// with converted line ends kept in `converted`.
std::string_view withPlatformLineEnds(std::string_view text, std::string& converted);

// Writes some of the bytes, at least one unless it fails; `done` says how many.
StepResult systemWrite(FileHandle file, std::string_view bytes, std::size_t& done);

StepResult systemFlush(FileHandle file);
StepResult systemClose(FileHandle file);
StepResult systemRemove(const std::string& path);
StepResult systemRename(const std::string& from, const std::string& to);

// Flushes the folder (as flushFolderOf names it, ending in '/').
StepResult systemFlushFolder(const std::string& folder);

// What stands at a name, for name_entry.cpp.

enum class NameKind {
  nothing,             // no entry at all
  linkLeadingNowhere,  // a symbolic link whose target, or its folder, is not there
  other,               // anything else: a file, a folder, a link that leads somewhere
  unknown              // it could not be looked at
};

struct NameLook {
  NameKind kind = NameKind::unknown;
  std::string detail;  // where the link leads, as it is written; or why it could not be looked at
};

// Looks at the name itself, without following a link, and for a link at
// whether what it leads to is there.
NameLook lookAtName(const std::string& path);

// How a terminal reads text, for text/shown_text.cpp: terminalReadsUtf8
// (text/reads_utf8.h).

// The lock: what taking it means on every system, for the platform files
// that take it.

inline InstanceLockResult outcome(InstanceLock state) { return InstanceLockResult{state, LockObstacle::none, {}}; }

inline InstanceLockResult obstacle(LockObstacle what, std::string reason = {}) {
  return InstanceLockResult{InstanceLock::unavailable, what, std::move(reason)};
}

// Runs the disk's betweenLockLookAndOpen, after the first look at the lock file.
inline void afterFirstLook(Disk& disk) {
  if (disk.betweenLockLookAndOpen) disk.betweenLockLookAndOpen();
}
