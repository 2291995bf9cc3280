#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/fault_seam.h"
#include "files/own_files.h"

// What the file layer works with, built once at the program's top and handed
// down by reference to every call that reads or changes a file. It holds the
// test hooks, not the system calls, which the file steps make themselves.
// The program's is plain: its own data
// files named, the seam unarmed, nothing between the lock's look and its
// opening or before a step, and the real clock. A test builds its own and
// arms what it needs, so no test reaches into state that another test shares.
struct Disk {
  // The watch of the steps of reading and changing files (fault_seam.h).
  FaultSeam seam;
  // The files a waiting list may name (own_files.h); none until named.
  std::vector<OwnFile> ownFiles;
  // Runs between the first look at the lock file and its opening, where a
  // test can put something else in its place; empty, it runs nothing.
  std::function<void()> betweenLockLookAndOpen;
  // The lock file this copy holds, as the system told it apart when it was
  // taken (device and inode); unset when none is held, or where an open file
  // cannot be removed (Windows). Each change of files first checks that the
  // folder still names it.
  struct HeldLock {
    std::string path;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
  };
  std::optional<HeldLock> heldLock;
  // Runs before each step of reading or changing a file that passes the
  // seam, with that step, where a test does what another program could do
  // between two steps (read the files between a change's two renames, or
  // change one while it is read); empty, it runs nothing.
  std::function<void(const StepRecord&)> beforeStep;
  // How a reader that finds the files in the middle of a change waits before
  // it reads them again, and the clock by which it gives up; empty, it
  // sleeps and reads the steady clock. A test's clock moves only by its
  // waits, so that they take no time.
  std::function<void(std::chrono::milliseconds)> waitBeforeRereading;
  std::function<std::chrono::steady_clock::time_point()> readersClock;
};

// The file layer's question before each step: runs the disk's beforeStep,
// then asks its seam whether the step must fail.
inline bool stepFails(Disk& disk, FileStep step, const std::string& path, const std::string& target = {}) {
  if (disk.beforeStep) disk.beforeStep(StepRecord{step, path, target});
  return disk.seam.stepFails(step, path, target);
}
