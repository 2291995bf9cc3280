#include "files/fault_seam.h"

namespace {

struct FileOperationWatch {
  bool watching = false;
  int failing = 0;
  int counted = 0;
  std::vector<FileOperationRecord> record;
};

FileOperationWatch& watch() {
  static FileOperationWatch state;
  return state;
}

}  // namespace

void failFileOperationNumber(int number) {
  resetFileOperations();
  watch().watching = true;
  watch().failing = number;
}

const std::vector<FileOperationRecord>& recordedFileOperations() { return watch().record; }

void resetFileOperations() { watch() = FileOperationWatch{}; }

std::string operationName(FileOperation operation) {
  switch (operation) {
    case FileOperation::create: return "create";
    case FileOperation::write: return "write";
    case FileOperation::flush: return "flush";
    case FileOperation::rename: return "rename";
    case FileOperation::remove: return "remove";
    case FileOperation::folderFlush: return "folder flush";
  }
  return "unknown";
}

bool fileOperationFails(FileOperation operation, const std::string& path, const std::string& target) {
  FileOperationWatch& state = watch();
  if (!state.watching) return false;
  state.record.push_back({operation, path, target});
  return ++state.counted == state.failing;
}
