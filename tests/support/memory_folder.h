#pragma once

// A folder kept in memory, as a table of disk calls (files/disk_calls.h):
// its files, their names and symbolic links, what was flushed of each file
// and which names the last folder flush made durable. The program runs on it
// as on the system's folder, so a test needs no disk and, through a
// FaultSeam (fault_seam.h) around it, can fail any call; and it tells every
// folder a power cut after the calls made so far could leave: data written
// after a file's last flush lost, torn or kept, each entry made (created,
// renamed, removed) after the folder's last flush lost or kept, as a disk
// without write-through renames may do.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "files/disk_calls.h"

// Each name with its bytes, links left out.
using FolderFiles = std::map<std::string, std::string>;

class MemoryFolder {
 public:
  // The files given are there, flushed and durable.
  explicit MemoryFolder(const FolderFiles& files = {});
  MemoryFolder(const MemoryFolder&) = delete;
  MemoryFolder& operator=(const MemoryFolder&) = delete;

  const DiskCalls& calls() const { return calls_; }

  // Puts a file in place, flushed and durable, or a link to a name.
  void write(const std::string& name, const std::string& bytes);
  void link(const std::string& name, const std::string& target);
  // The files as they are now.
  FolderFiles files() const;
  // Every folder a power cut now could leave.
  std::vector<FolderFiles> powerCutStates() const;

  struct Node {
    std::string written;
    std::string flushed;
    std::string linkTarget;  // set for a symbolic link
    std::int64_t modified = 0;
  };
  struct EntryChange {
    std::string from;  // empty for a creation
    std::string to;    // empty for a removal
    int node = -1;
  };
  struct Open {
    int node = -1;
    std::size_t position = 0;
  };

  // For the table's calls.
  std::vector<Node> nodes;
  std::map<std::string, int> names;
  std::map<std::string, int> durableNames;
  std::vector<EntryChange> unflushed;
  std::map<FileHandle, Open> opened;
  FileHandle nextHandle = 3;
  std::int64_t clock = 0;
  std::string lastFailure;

 private:
  DiskCalls calls_;
};
