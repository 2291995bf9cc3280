// Taking the one-copy lock when it is held: a reader's instant look at it is
// waited out, a copy that keeps it is not.
#include "files/instance_lock.h"

#include <gtest/gtest.h>

#include <string>

#include "files/disk.h"

namespace {

// The system's calls, with a lock that is held for the first `heldFor` tries.
int heldFor = 0;
int tries = 0;

InstanceLockResult heldAtFirst(const DiskCalls&, Disk&, const std::string&) {
  ++tries;
  InstanceLockResult result;
  result.state = tries <= heldFor ? InstanceLock::heldElsewhere : InstanceLock::taken;
  return result;
}

DiskCalls callsWithLockHeldAtFirst() {
  DiskCalls calls = systemDiskCalls();
  calls.lock = heldAtFirst;
  return calls;
}

TEST(InstanceLockLooks, ALockHeldForAnInstantIsTakenAndOneThatStaysHeldIsRefused) {
  const DiskCalls calls = callsWithLockHeldAtFirst();
  Disk disk;
  disk.calls = &calls;
  struct Case {
    int heldFor;
    InstanceLock expected;
  };
  for (const Case& c :
       {Case{0, InstanceLock::taken}, Case{1, InstanceLock::taken}, Case{1000, InstanceLock::heldElsewhere}}) {
    heldFor = c.heldFor;
    tries = 0;
    EXPECT_EQ(lockInstance(disk, instanceLockPath).state, c.expected) << c.heldFor;
    EXPECT_LE(tries, 4) << "a lock that stays held is given up after a few looks";
  }
}

}  // namespace
