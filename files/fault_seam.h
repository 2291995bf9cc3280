#pragma once

#include <array>
#include <string>
#include <vector>

// The steps by which the file layer changes the disk (create, write, flush,
// rename, remove, folder flush) and reads a file (the look at what is there,
// the opening, the look at what was opened, each read). Each one can be made
// to fail as the system's input/output error would, and is recorded in order,
// so tests can walk a failure over every step of a change or of a screen's
// reading, and check the order of the steps, without a process or a disk that
// misbehaves. Change steps and read steps are counted and recorded apart.
enum class FileStep { create, write, flush, rename, remove, folderFlush, look, open, status, read };
enum class StepKind { change, read };

struct StepRecord {
  FileStep step;
  std::string path;    // the file the step acts on; for a rename, the name it had
  std::string target;  // for a rename, the name it gets; empty otherwise
  bool operator==(const StepRecord&) const = default;
};

// "create", "write", "flush", "rename", "remove", "folder flush", "look",
// "open", "status" or "read".
std::string stepName(FileStep step);

// The watch of each kind of step. The file layer asks it before each step
// (stepFails); a test arms it to fail one step and reads the order back.
class FaultSeam {
 public:
  // Starts counting and recording the steps of this kind from now on; the
  // number-th of them (counting from 1) fails. 0 fails none and only records.
  void failStepNumber(StepKind kind, int number);

  // The steps of this kind taken since failStepNumber, the failed one included.
  const std::vector<StepRecord>& recordedSteps(StepKind kind) const;

  // Stops failing and recording steps of either kind, and forgets what was recorded.
  void resetSteps();

  // Called by the file layer before each step: counts and records it, and
  // says whether it must fail. The failed step gives failedStepReason() as
  // its reason (system_message.h).
  bool stepFails(FileStep step, const std::string& path, const std::string& target = {});

 private:
  struct Watch {
    bool watching = false;
    int failing = 0;
    int counted = 0;
    std::vector<StepRecord> record;
  };

  Watch& watch(StepKind kind) { return watches_[kind == StepKind::change ? 0 : 1]; }
  const Watch& watch(StepKind kind) const { return watches_[kind == StepKind::change ? 0 : 1]; }

  std::array<Watch, 2> watches_;
};
