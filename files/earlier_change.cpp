#include "files/earlier_change.h"

#include <algorithm>
#include <string>
#include <vector>

#include "files/file_steps.h"
#include "files/name_entry.h"
#include "files/pending_list.h"
#include "files/replace_names.h"
#include "files/waiting_change.h"

namespace {

// A list whose renames are all done: removed, and the removal made durable,
// before a new temporary file could be taken for one of its waiting files.
ChangeResult removeFinishedList(Disk& disk, const std::string& folder) {
  const std::string path = pathIn(folder, pendingReplacementsPath);
  StepResult step = removeFile(disk, path);
  if (step.done()) step = flushFolderOf(disk, path);
  if (step.failed())
    return FileProblem{path, 0, "is left from an earlier change and could not be removed: " + step.reason()};
  return {};
}

// Takes a file's finished entry off a list that still waits, durably.
ChangeResult takeOffList(Disk& disk, const std::string& folder, const PendingList& list, const std::string& name) {
  const std::string path = pathIn(folder, pendingReplacementsPath);
  std::vector<PendingEntry> rest;
  for (const PendingEntry& entry : list.entries)
    if (entry.name != name) rest.push_back(entry);
  if (rest.size() == list.entries.size()) return {};
  if (ChangeResult put = putListInPlace(disk, folder, rest); put.failed()) return put;
  if (const StepResult durable = flushFolderOf(disk, path); durable.failed())
    return saveProblem(path, durable.reason());
  return {};
}

// A list that could not be used may name any file's waiting new version: no
// change of several files is made, and a file is changed only when no new
// version of it waits beside it.
ChangeResult unusableListInTheWay(Disk& disk, const std::string& path, bool several, const std::string& listPath) {
  if (several)
    return FileProblem{listPath, 0, "could not be used, so no change of several files is made until it is mended"};
  if (entryAt(disk, temporaryPathFor(fileBehind(disk, path))).missing()) return {};
  return FileProblem{path, 0,
                     "is not changed: " + listPath + " could not be used and may name its waiting new version"};
}

// What a usable list that still waits says about a change of one file.
ChangeResult waitingChangeOf(Disk& disk, const std::string& path, const std::string& folder, const PendingList& list,
                             const std::vector<EntryLook>& looks) {
  const std::string name = nameOf(path);
  const auto index = entryFor(list, name);
  if (!index) return {};
  const EntryLook& look = looks[*index];
  if (look.problem) return look.problem;
  switch (look.state) {
    case EntryState::waiting:
      return FileProblem{path, 0, "is not changed: an earlier change to it waits to be completed at the next start"};
    case EntryState::notMatching:
      return FileProblem{path, 0,
                         "is not changed: an earlier change to it waits in " + pathIn(folder, pendingReplacementsPath) +
                             " and does not match"};
    case EntryState::finished: break;
  }
  return takeOffList(disk, folder, list, name);
}

}  // namespace

ChangeResult earlierChangeInTheWay(Disk& disk, const std::string& firstPath, bool several) {
  const std::string folder = folderOf(firstPath);
  const std::string listPath = pathIn(folder, pendingReplacementsPath);
  const PendingList list = readPendingList(disk, folder);
  if (list.problem || !list.present) return list.problem;
  if (!list.usable) return unusableListInTheWay(disk, firstPath, several, listPath);
  const std::vector<EntryLook> looks = lookAtAll(disk, folder, list);
  if (allFinished(looks)) return removeFinishedList(disk, folder);
  if (several) return FileProblem{listPath, 0, "holds an earlier change that waits to be completed at the next start"};
  return waitingChangeOf(disk, firstPath, folder, list, looks);
}
