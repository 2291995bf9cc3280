/*
 * Answers disk calls from tables in memory and works out what a power cut could leave. Names map
 * to indices in nodes, and nodes are only appended here, so an index held by a name, an open
 * handle or a recorded change stays valid. A file call reaches its node through the handle;
 * creating, renaming and removing go through changeEntry, which alters names and records the
 * change in unflushed. Flushing a file covers its bytes, flushing the folder covers its names, and
 * powerCutStates combines whatever is still pending of both.
 */
#include "support/memory_folder.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "files/instance_lock.h"

namespace {

namespace fs = std::filesystem;

// The state is the address the constructor put in the table, so the folder must outlive each use
// of its calls.
MemoryFolder& folderOf(const DiskCalls& self) { return *static_cast<MemoryFolder*>(self.state); }

std::string reasonOf(std::errc error) { return std::make_error_code(error).message(); }

StepResult failure(MemoryFolder& folder, std::errc error) {
  folder.lastFailure = reasonOf(error);
  return StepResult::failure(folder.lastFailure);
}

std::string keyOf(const std::string& path) { return path.starts_with("./") ? path.substr(2) : path; }

// The node a name stands for, its links followed or not; -1 when nothing is there.
int nodeAt(const MemoryFolder& folder, const std::string& path, bool followLinks) {
  std::string name = keyOf(path);
  // The limit ends a ring of links: after 40 names without a file the answer is -1, as for a
  // missing name.
  for (int link = 0; link < 40; ++link) {
    const auto found = folder.names.find(name);
    if (found == folder.names.end()) return -1;
    const MemoryFolder::Node& node = folder.nodes[static_cast<std::size_t>(found->second)];
    if (!followLinks || node.linkTarget.empty()) return found->second;
    name = keyOf(node.linkTarget);
  }
  return -1;
}

bool isLink(const MemoryFolder& folder, int node) {
  return node >= 0 && !folder.nodes[static_cast<std::size_t>(node)].linkTarget.empty();
}

// from goes before to is set, so a rename replaces what to named; the old node stays in nodes,
// without that name. The node is recorded with the change because powerCutStates checks it when a
// rename or removal is replayed.
void changeEntry(MemoryFolder& folder, const std::string& from, const std::string& to, int node) {
  if (!from.empty()) folder.names.erase(from);
  if (!to.empty()) folder.names[to] = node;
  folder.unflushed.push_back({from, to, node});
}

std::string memoryLastFailure(const DiskCalls& self) { return folderOf(self).lastFailure; }

Opening memoryOpenForReading(const DiskCalls& self, const std::string& path, FileHandle& file) {
  MemoryFolder& folder = folderOf(self);
  const int node = nodeAt(folder, path, true);
  if (node < 0) {
    folder.lastFailure = reasonOf(std::errc::no_such_file_or_directory);
    return Opening::missing;
  }
  file = folder.nextHandle++;
  // The handle holds the node and not the name, so it goes on reading the same file after a rename
  // or removal.
  folder.opened[file] = {node, 0};
  return Opening::opened;
}

bool memoryDescribeOpened(const DiskCalls& self, FileHandle file, fs::file_type& type, std::streamoff& size) {
  MemoryFolder& folder = folderOf(self);
  type = fs::file_type::regular;
  size =
      static_cast<std::streamoff>(folder.nodes[static_cast<std::size_t>(folder.opened.at(file).node)].written.size());
  return true;
}

long long memoryRead(const DiskCalls& self, FileHandle file, char* into, std::size_t count) {
  MemoryFolder& folder = folderOf(self);
  MemoryFolder::Open& open = folder.opened.at(file);
  const std::string& bytes = folder.nodes[static_cast<std::size_t>(open.node)].written;
  // Gives what is left, at most count: from position 5 of 8 bytes a request for 10 gets 3, and at
  // the end 0.
  const std::size_t got = std::min(count, bytes.size() - std::min(open.position, bytes.size()));
  std::memcpy(into, bytes.data() + open.position, got);
  open.position += got;
  return static_cast<long long>(got);
}

void memoryCloseForReading(const DiskCalls& self, FileHandle file) { folderOf(self).opened.erase(file); }

StepResult memoryCreateExclusive(const DiskCalls& self, const std::string& temporary, const std::string&,
                                 FileHandle& file) {
  MemoryFolder& folder = folderOf(self);
  // The name itself is looked up, with no link followed, so even a link leading nowhere counts as
  // taken.
  if (folder.names.contains(keyOf(temporary))) return failure(folder, std::errc::file_exists);
  folder.nodes.push_back({{}, {}, {}, ++folder.clock});
  const int node = static_cast<int>(folder.nodes.size() - 1);
  // The new name is pending until the folder is flushed; flushing the file does not make it
  // durable.
  changeEntry(folder, {}, keyOf(temporary), node);
  file = folder.nextHandle++;
  folder.opened[file] = {node, 0};
  return {};
}

StepResult memoryWrite(const DiskCalls& self, FileHandle file, std::string_view bytes, std::size_t& done) {
  MemoryFolder& folder = folderOf(self);
  MemoryFolder::Node& node = folder.nodes[static_cast<std::size_t>(folder.opened.at(file).node)];
  node.written += bytes;
  node.modified = ++folder.clock;
  done = bytes.size();
  return {};
}

StepResult memoryFlush(const DiskCalls& self, FileHandle file) {
  MemoryFolder& folder = folderOf(self);
  MemoryFolder::Node& node = folder.nodes[static_cast<std::size_t>(folder.opened.at(file).node)];
  node.flushed = node.written;
  return {};
}

StepResult memoryClose(const DiskCalls& self, FileHandle file) {
  folderOf(self).opened.erase(file);
  return {};
}

StepResult memoryRename(const DiskCalls& self, const std::string& from, const std::string& to) {
  MemoryFolder& folder = folderOf(self);
  const auto found = folder.names.find(keyOf(from));
  if (found == folder.names.end()) return failure(folder, std::errc::no_such_file_or_directory);
  const int node = found->second;
  changeEntry(folder, keyOf(from), keyOf(to), node);
  return {};
}

StepResult memoryRemove(const DiskCalls& self, const std::string& path) {
  MemoryFolder& folder = folderOf(self);
  const auto found = folder.names.find(keyOf(path));
  if (found == folder.names.end()) return failure(folder, std::errc::no_such_file_or_directory);
  changeEntry(folder, keyOf(path), {}, found->second);
  return {};
}

StepResult memoryFlushFolder(const DiskCalls& self, const std::string&) {
  MemoryFolder& folder = folderOf(self);
  // Settles the pending changes of all names at once; bytes not yet flushed in their files stay at
  // risk.
  folder.durableNames = folder.names;
  folder.unflushed.clear();
  return {};
}

bool memoryIsReadOnly(const DiskCalls&, const std::string&) { return false; }

NameStatus memoryStatus(const DiskCalls& self, const std::string& path, bool followLinks) {
  const MemoryFolder& folder = folderOf(self);
  const int node = nodeAt(folder, path, followLinks);
  if (node < 0) {
    const auto error = std::make_error_code(std::errc::no_such_file_or_directory);
    return NameStatus{fs::file_type::not_found, error, error.message()};
  }
  return NameStatus{isLink(folder, node) ? fs::file_type::symlink : fs::file_type::regular, {}, {}};
}

FileTimes memoryTimes(const DiskCalls& self, const std::string& path) {
  const MemoryFolder& folder = folderOf(self);
  FileTimes times{memoryStatus(self, path, true), {}, {}};
  if (times.status.error) return times;
  const MemoryFolder::Node& node = folder.nodes[static_cast<std::size_t>(nodeAt(folder, path, true))];
  times.size = node.written.size();
  times.modified = node.modified;
  return times;
}

std::optional<std::string> memoryReadLink(const DiskCalls& self, const std::string& path) {
  const MemoryFolder& folder = folderOf(self);
  const int node = nodeAt(folder, path, false);
  if (!isLink(folder, node)) return std::nullopt;
  return folder.nodes[static_cast<std::size_t>(node)].linkTarget;
}

NameLook memoryLookAtName(const DiskCalls& self, const std::string& path) {
  const MemoryFolder& folder = folderOf(self);
  const int node = nodeAt(folder, path, false);
  if (node < 0) return NameLook{NameKind::nothing, {}};
  // The first lookup found the link itself; the second follows it and fails on a missing target or
  // a ring.
  if (isLink(folder, node) && nodeAt(folder, path, true) < 0)
    return NameLook{NameKind::linkLeadingNowhere, folder.nodes[static_cast<std::size_t>(node)].linkTarget};
  return NameLook{NameKind::other, {}};
}

std::string memoryWorkingFolder(const DiskCalls&) { return "/memory"; }

// One copy runs on a folder in memory: the lock file is made, and the lock is taken.
InstanceLockResult memoryLock(const DiskCalls& self, Disk&, const std::string& path) {
  MemoryFolder& folder = folderOf(self);
  // write makes the lock file durable at once, so it adds no pending change for powerCutStates to
  // vary.
  if (nodeAt(folder, path, false) < 0) folder.write(keyOf(path), {});
  return InstanceLockResult{InstanceLock::taken, LockObstacle::none, {}};
}

ChangeResult memoryHeldLockStillNamed(const DiskCalls&, const Disk&) { return {}; }

bool memoryLockHeldElsewhere(const DiskCalls&, const std::string&) { return false; }

// The versions of a file a cut could leave: what was written, and where
// something was not flushed, the flushed part or a torn half as well.
std::vector<std::string> versionsOf(const MemoryFolder::Node& node) {
  std::vector<std::string> versions{node.written};
  // With "abcd" written and nothing flushed, the versions are "abcd", "" and "ab"; a fully flushed
  // file has one.
  if (node.flushed != node.written)
    versions.insert(versions.end(), {node.flushed, node.written.substr(0, node.written.size() / 2)});
  return versions;
}

}  // namespace

// The calls are matched to the table by position, so their order here must be the one DiskCalls
// expects.
MemoryFolder::MemoryFolder(const FolderFiles& files)
    : calls_{this,
             memoryLastFailure,
             memoryOpenForReading,
             memoryDescribeOpened,
             memoryRead,
             memoryCloseForReading,
             memoryCreateExclusive,
             memoryWrite,
             memoryFlush,
             memoryClose,
             memoryRename,
             memoryRemove,
             memoryFlushFolder,
             memoryIsReadOnly,
             memoryStatus,
             memoryTimes,
             memoryReadLink,
             memoryLookAtName,
             memoryWorkingFolder,
             memoryLock,
             memoryHeldLockStillNamed,
             memoryLockHeldElsewhere} {
  for (const auto& [name, bytes] : files) write(name, bytes);
}

void MemoryFolder::write(const std::string& name, const std::string& bytes) {
  // A fresh node even for a name in use: a handle open on the old one keeps its bytes.
  nodes.push_back({bytes, bytes, {}, ++clock});
  names[name] = durableNames[name] = static_cast<int>(nodes.size() - 1);
}

void MemoryFolder::link(const std::string& name, const std::string& target) {
  nodes.push_back({{}, {}, target, ++clock});
  names[name] = durableNames[name] = static_cast<int>(nodes.size() - 1);
}

FolderFiles MemoryFolder::files() const {
  FolderFiles files;
  for (const auto& [name, node] : names)
    if (nodes[static_cast<std::size_t>(node)].linkTarget.empty())
      files[name] = nodes[static_cast<std::size_t>(node)].written;
  return files;
}

// Starts from the durable names, replays each subset of the pending changes in order, then crosses
// the versions of the files left. The number of subsets doubles with each pending change, and
// equal folders may appear more than once.
std::vector<FolderFiles> MemoryFolder::powerCutStates() const {
  std::vector<FolderFiles> states;
  const std::size_t changes = unflushed.size();
  // Bit i of kept says whether change i reached the disk. After creating t and renaming it to a,
  // kept 0 leaves the old a, 1 the old a beside t, and 3 the new a alone; 2 keeps a rename whose
  // source is not there, so it too leaves the old a.
  for (std::size_t kept = 0; kept < (std::size_t{1} << changes); ++kept) {
    std::map<std::string, int> entries = durableNames;
    for (std::size_t i = 0; i < changes; ++i) {
      if (!(kept & (std::size_t{1} << i))) continue;
      const EntryChange& change = unflushed[i];
      if (!change.from.empty()) {
        const auto found = entries.find(change.from);
        // The node must match too: the name may be there for another file, while the one this
        // change moved never reached the disk.
        if (found == entries.end() || found->second != change.node) continue;  // its creation was lost
        entries.erase(found);
      }
      if (!change.to.empty()) entries[change.to] = change.node;
    }
    // One empty folder to begin with, as each file multiplies the list: files of 1 and 3 versions
    // make 3 folders. An empty list would stay empty.
    std::vector<FolderFiles> partial{{}};
    for (const auto& [name, node] : entries) {
      if (!nodes[static_cast<std::size_t>(node)].linkTarget.empty()) continue;
      std::vector<FolderFiles> grown;
      for (const FolderFiles& state : partial)
        for (const std::string& version : versionsOf(nodes[static_cast<std::size_t>(node)])) {
          grown.push_back(state);
          grown.back()[name] = version;
        }
      partial = std::move(grown);
    }
    states.insert(states.end(), partial.begin(), partial.end());
  }
  return states;
}
