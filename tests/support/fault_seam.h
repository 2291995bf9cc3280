#pragma once

// The tests' table of disk calls (files/disk_calls.h): it hands every call on
// to another table (the system's, or an in-memory folder's), and on the way
// counts and records each call by kind, and fails the chosen one as the
// system's input/output error would. So a test walks a failure over every
// step of a change or of a screen's reading, and checks the order of the
// steps, without a process or a disk that misbehaves. No disk but the one
// given its calls() sees it.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "files/disk_calls.h"
#include "host/host.h"

// The calls, as a test names them. The change steps (create, write, flush,
// rename, remove, folder flush) and the read steps (the look at what is there,
// the opening, the look at what was opened, each read) are the ones each
// screen's walk fails; the others are the closes and the looks at names,
// links, times and the lock, which the walk over every call reaches.
enum class FileStep {
  create,
  write,
  flush,
  rename,
  remove,
  folderFlush,
  look,
  open,
  status,
  read,
  close,
  nameStatus,
  times,
  linkRead,
  nameLook,
  readOnlyLook,
  workingFolder,
  lock,
  lockStillNamed,
  lockLook
};
enum class StepKind { change, read, other };

struct StepRecord {
  FileStep step;
  std::string path;    // the file the step acts on; for a rename, the name it had
  std::string target;  // for a rename, the name it gets; empty otherwise
  bool operator==(const StepRecord&) const = default;
};

// "create", "write", "flush", "rename", "remove", "folder flush", "look",
// "open", "status", "read", "close", ...
std::string stepName(FileStep step);
StepKind kindOf(FileStep step);

class FaultSeam {
 public:
  explicit FaultSeam(const DiskCalls& wrapped = systemDiskCalls());
  FaultSeam(const FaultSeam&) = delete;
  FaultSeam& operator=(const FaultSeam&) = delete;

  // The table to give a Disk.
  const DiskCalls& calls() const { return calls_; }

  // Starts counting and recording the steps of this kind from now on; the
  // number-th of them (counting from 1) fails. 0 fails none and only records.
  void failStepNumber(StepKind kind, int number);
  // As failStepNumber, but every step of the kind from the number-th on fails.
  void failStepsFrom(StepKind kind, int number);

  // The steps of this kind taken since failStepNumber, the failed one included.
  const std::vector<StepRecord>& recordedSteps(StepKind kind) const;

  // Stops failing and recording steps of any kind, and forgets what was recorded.
  void resetSteps();

  // Runs before each change step and read step, with that step, where a test
  // does what another program could do between two steps (read the files
  // between a change's two renames, or change one while it is read); empty,
  // it runs nothing.
  std::function<void(const StepRecord&)> beforeStep;

  // For the table's calls: counts and records the step, and says whether it must fail.
  bool stepFails(FileStep step, const std::string& path, const std::string& target = {});
  // The name a handle was opened or created under, for the steps that take the handle.
  std::map<FileHandle, std::string> names;
  bool lastCallFailed = false;
  const DiskCalls& wrapped;

 private:
  struct Watch {
    bool watching = false;
    int failing = 0;
    bool onwards = false;
    int counted = 0;
    std::vector<StepRecord> record;
  };

  std::array<Watch, 3> watches_;
  DiskCalls calls_;
};

// The accounts' disk (ledger/data_files.h), and their host (host/host.h),
// with the disk's calls going through the seam.
Disk diskThrough(FaultSeam& seam);
Host hostThrough(FaultSeam& seam);
