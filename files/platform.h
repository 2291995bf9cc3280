#pragma once

// What the platform files (platform_posix.cpp, platform_windows.cpp) give
// the shared code of this folder beyond the headers they implement
// (system_message.h, renamesAreWrittenThrough), and what the shared code
// gives them back for the lock. No #ifdef: CMakeLists.txt builds one of the
// two files.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "files/disk.h"
#include "files/instance_lock.h"
#include "files/step_result.h"

// The system's calls, which disk_calls.cpp makes the system's table of
// (disk_calls.h says what each does). Each gives the system's reason when it
// fails, or leaves it for lastFailure().
bool systemIsReadOnly(const DiskCalls&, const std::string& path);
StepResult systemCreateExclusive(const DiskCalls&, const std::string& temporary, const std::string& replaced,
                                 FileHandle& file);
StepResult systemWrite(const DiskCalls&, FileHandle file, std::string_view bytes, std::size_t& done);
StepResult systemFlush(const DiskCalls&, FileHandle file);
StepResult systemClose(const DiskCalls&, FileHandle file);
StepResult systemRemove(const DiskCalls&, const std::string& path);
StepResult systemRename(const DiskCalls&, const std::string& from, const std::string& to);
StepResult systemFlushFolder(const DiskCalls&, const std::string& folder);
Opening systemOpenForReading(const DiskCalls&, const std::string& path, FileHandle& file);
bool systemDescribeOpened(const DiskCalls&, FileHandle file, std::filesystem::file_type& type, std::streamoff& size);
long long systemRead(const DiskCalls&, FileHandle file, char* into, std::size_t count);
void systemCloseForReading(const DiskCalls&, FileHandle file);
NameStatus systemStatus(const DiskCalls&, const std::string& path, bool followLinks);
FileTimes systemTimes(const DiskCalls&, const std::string& path);
std::optional<std::string> systemReadLink(const DiskCalls&, const std::string& path);
std::string systemWorkingFolder(const DiskCalls&);
NameLook systemLookAtName(const DiskCalls&, const std::string& path);
InstanceLockResult systemLock(const DiskCalls&, Disk& disk, const std::string& path);
ChangeResult systemHeldLockStillNamed(const DiskCalls&, const Disk& disk);
bool systemLockHeldElsewhere(const DiskCalls&, const std::string& path);
std::string systemLastFailure(const DiskCalls&);

// The text as the platform's text files have it: `text` itself, or its copy
// with converted line ends kept in `converted`.
std::string_view withPlatformLineEnds(std::string_view text, std::string& converted);

// The largest read asked of the system at once.
inline constexpr std::size_t largestRead = std::size_t{1} << 30;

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
