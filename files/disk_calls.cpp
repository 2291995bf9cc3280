// The system's table, of the calls in the platform's file (platform.h).
#include "files/disk_calls.h"

#include "files/platform.h"

// Fills one table with the platform's functions and hands out a reference to it. The table is
// built during the first call and stays the same constant object for later callers, so the
// reference may be kept.
const DiskCalls& systemDiskCalls() {
  // Values meet the members of DiskCalls by position alone, beginning with `state`. Neighbours of
  // one type, such as flush and close, would change places without a compile error.
  static const DiskCalls calls{nullptr,
                               systemLastFailure,
                               systemOpenForReading,
                               systemDescribeOpened,
                               systemRead,
                               systemCloseForReading,
                               systemCreateExclusive,
                               systemWrite,
                               systemFlush,
                               systemClose,
                               systemRename,
                               systemRemove,
                               systemFlushFolder,
                               systemIsReadOnly,
                               systemStatus,
                               systemTimes,
                               systemReadLink,
                               systemLookAtName,
                               systemWorkingFolder,
                               systemLock,
                               systemHeldLockStillNamed,
                               systemLockHeldElsewhere};
  return calls;
}
