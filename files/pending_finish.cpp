// The start's completion of a change of several files that a crash or a
// failure cut short (finishPendingReplacements in file_replace.h).
#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "files/file_replace.h"
#include "files/file_steps.h"
#include "files/name_entry.h"
#include "files/own_files.h"
#include "files/pending_list.h"
#include "files/replace_names.h"
#include "files/waiting_change.h"

namespace {

// Puts every waiting new version of a list in place and removes the stale
// ones; the list goes once all are done.
ChangeResult finishList(Disk& disk, const std::string& folder, const std::vector<EntryLook>& looks) {
  for (const EntryLook& look : looks) {
    if (look.state == EntryState::waiting) {
      const StepResult rename = renameInPlace(disk, look.temporary, look.replaced, look.expected);
      if (rename.failed()) {
        FileProblem problem{look.path, 0, "could not be replaced by its waiting new version: " + rename.reason()};
        problem.recorded = true;
        return problem;
      }
      // Until the list goes, a power cut that undoes this rename leaves the
      // new version waiting for the next start to put in place again.
      bestEffort(flushFolderOf(disk, look.replaced));
    } else if (look.temporaryThere) {
      removeLeftBehind(disk, look.temporary);
    }
  }
  removeLeftBehind(disk, pathIn(folder, pendingReplacementsPath));
  return {};
}

// A new version that no list names is the remains of a change that never
// finished and was never reported as made: nothing will ever use it.
void removeUnlistedNewVersions(Disk& disk, const std::string& folder, const PendingList& list) {
  for (const OwnFile& own : disk.ownFiles) {
    if (entryFor(list, own.name)) continue;
    const std::string temporary = temporaryPathFor(fileBehind(disk, pathIn(folder, own.name)));
    const Entry entry = entryAt(disk, temporary);
    if (!entry.missing() && !entry.unreadable()) removeLeftBehind(disk, temporary);
  }
  const std::string listTemporary = temporaryPathFor(pathIn(folder, pendingReplacementsPath));
  if (!entryAt(disk, listTemporary).missing()) removeLeftBehind(disk, listTemporary);
}

}  // namespace

ChangeResult finishPendingReplacements(Disk& disk, const std::string& folder) {
  const PendingList list = readPendingList(disk, folder);
  if (list.problem) return list.problem;
  if (list.present && !list.usable) return unusableListProblem(pathIn(folder, pendingReplacementsPath));
  std::optional<FileProblem> problem;
  if (list.present) {
    const std::vector<EntryLook> looks = lookAtAll(disk, folder, list);
    problem = blockingProblem(folder, list, looks).asOptional();
    if (!problem) problem = finishList(disk, folder, looks).asOptional();
  }
  removeUnlistedNewVersions(disk, folder, problem ? list : PendingList{});
  return problem;
}
