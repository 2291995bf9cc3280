#include "files/fault_seam.h"

#include <array>

namespace {

struct StepWatch {
  bool watching = false;
  int failing = 0;
  int counted = 0;
  std::vector<StepRecord> record;
};

StepWatch& watch(StepKind kind) {
  static std::array<StepWatch, 2> watches;
  return watches[kind == StepKind::change ? 0 : 1];
}

}  // namespace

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

void failStepNumber(StepKind kind, int number) { watch(kind) = StepWatch{true, number, 0, {}}; }

const std::vector<StepRecord>& recordedSteps(StepKind kind) { return watch(kind).record; }

void resetSteps() {
  watch(StepKind::change) = StepWatch{};
  watch(StepKind::read) = StepWatch{};
}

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

bool stepFails(FileStep step, const std::string& path, const std::string& target) {
  StepWatch& state = watch(kindOf(step));
  if (!state.watching) return false;
  state.record.push_back({step, path, target});
  return ++state.counted == state.failing;
}
