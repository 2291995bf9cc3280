/*
 * Counts and records the file layer's steps in two separate watches, one for changes and one for
 * reads, and picks the step that is to fail. A test arms a watch, stepFails is then asked before
 * each step, and the record gives back their order.
 */
#include "files/fault_seam.h"

namespace {

StepKind kindOf(FileStep step) {
  switch (step) {
    case FileStep::create:
    case FileStep::write:
    case FileStep::flush:
    case FileStep::rename:
    case FileStep::remove:
    case FileStep::folderFlush: return StepKind::change;
    case FileStep::look:
    case FileStep::open:
    case FileStep::status:
    case FileStep::read: return StepKind::read;
  }
  return StepKind::change;
}

}  // namespace

// The whole watch is replaced, so its earlier count and record go; the other kind's watch is
// untouched.
void FaultSeam::failStepNumber(StepKind kind, int number) { watch(kind) = Watch{true, number, 0, {}}; }

const std::vector<StepRecord>& FaultSeam::recordedSteps(StepKind kind) const { return watch(kind).record; }

void FaultSeam::resetSteps() { watches_ = {}; }

std::string stepName(FileStep step) {
  switch (step) {
    case FileStep::create: return "create";
    case FileStep::write: return "write";
    case FileStep::flush: return "flush";
    case FileStep::rename: return "rename";
    case FileStep::remove: return "remove";
    case FileStep::folderFlush: return "folder flush";
    case FileStep::look: return "look";
    case FileStep::open: return "open";
    case FileStep::status: return "status";
    case FileStep::read: return "read";
  }
  return "unknown";
}

bool FaultSeam::stepFails(FileStep step, const std::string& path, const std::string& target) {
  Watch& state = watch(kindOf(step));
  if (!state.watching) return false;
  state.record.push_back({step, path, target});
  // Counted before comparing: with `failing` 3, two steps pass, the third fails and the fourth
  // passes again. 0 never matches, since the first count is 1.
  return ++state.counted == state.failing;
}
