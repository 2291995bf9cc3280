/*
 * Counts and records the steps of reading a file while a watch is on, and makes one chosen step
 * fail. failReadStepNumber() clears the shared state and starts the watch; readStepFails() then
 * adds to the record until resetReadSteps() ends it.
 */
#include "files/read_steps.h"

#include <cerrno>

namespace {

struct ReadStepWatch {
  bool watching = false;
  int failing = 0;
  int counted = 0;
  std::vector<ReadStepRecord> record;
};

ReadStepWatch& watch() {
  static ReadStepWatch state;
  return state;
}

}  // namespace

void failReadStepNumber(int number) {
  resetReadSteps();
  watch().watching = true;
  watch().failing = number;
}

const std::vector<ReadStepRecord>& recordedReadSteps() { return watch().record; }

void resetReadSteps() { watch() = ReadStepWatch{}; }

std::string readStepName(ReadStep step) {
  switch (step) {
    case ReadStep::look: return "look";
    case ReadStep::open: return "open";
    case ReadStep::status: return "status";
    case ReadStep::read: return "read";
  }
  return "unknown";
}

bool readStepFails(ReadStep step, const std::string& path) {
  ReadStepWatch& state = watch();
  if (!state.watching) return false;
  state.record.push_back({step, path});
  // With failing at 2, the first step passes, the second fails and later ones pass again.
  if (++state.counted != state.failing) return false;
  errno = EIO;
  return true;
}
