#pragma once

#include <string>
#include <vector>

// The steps by which the file layer changes the disk. Each one can be made to
// fail and is recorded in order, so tests can walk a failure over every step
// of a change and check the order of the steps, without a process or a disk
// that misbehaves.
enum class FileOperation { create, write, flush, rename, remove, folderFlush };

struct FileOperationRecord {
  FileOperation operation;
  std::string path;     // the file the step acts on; for a rename, the name it had
  std::string target;   // for a rename, the name it gets; empty otherwise
  bool operator==(const FileOperationRecord&) const = default;
};

// Starts counting and recording the file layer's steps from now on; the
// number-th of them (counting from 1) fails as if the system refused it.
// 0 fails none and only records.
void failFileOperationNumber(int number);

// The steps taken since failFileOperationNumber, the failed one included.
const std::vector<FileOperationRecord>& recordedFileOperations();

// Stops failing and recording, and forgets what was recorded.
void resetFileOperations();

// The reason a failed step gives, as the system words it.
std::string failedFileOperationReason();

// "create", "write", "flush", "rename", "remove" or "folder flush".
std::string operationName(FileOperation operation);

// Called by the file layer before each step: counts and records it, and says
// whether it must fail.
bool fileOperationFails(FileOperation operation, const std::string& path, const std::string& target = {});
