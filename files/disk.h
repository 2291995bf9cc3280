#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/disk_calls.h"
#include "files/own_files.h"

// What the file layer works with, built once at the program's top and handed
// down by reference to every call that reads or changes a file: the table
// through which every one of its system calls goes (disk_calls.h), and what
// the program knows of its folder. The program's is plain: the system's
// table, its own data files named, nothing between the lock's look and its
// opening, and the real clock. A test builds its own, with a table of its
// own where it needs one, so no test reaches into state that another test
// shares.
struct Disk {
  // The calls to the operating system; the system's own unless a test gives others.
  const DiskCalls* calls = &systemDiskCalls();
  // The files a waiting list may name (own_files.h); none until named.
  std::vector<OwnFile> ownFiles;
  // The name of the record of changes (change_history.h) in the folder of
  // the files changed, itself one of the own files; empty, nothing is recorded.
  std::string changeHistoryName;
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
  // How a reader that finds the files in the middle of a change waits before
  // it reads them again, and the clock by which it gives up; empty, it
  // sleeps and reads the steady clock. A test's clock moves only by its
  // waits, so that they take no time.
  std::function<void(std::chrono::milliseconds)> waitBeforeRereading;
  std::function<std::chrono::steady_clock::time_point()> readersClock;
};
