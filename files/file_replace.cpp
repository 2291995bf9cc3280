// A change of one file, or of several as one change (file_replace.h).
#include "files/file_replace.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/atomic_file.h"
#include "files/change_history.h"
#include "files/earlier_change.h"
#include "files/file_steps.h"
#include "files/instance_lock.h"
#include "files/name_entry.h"
#include "files/pending_list.h"
#include "files/replace_names.h"

namespace {

// Writes every new version; the first failure leaves none behind.
ChangeResult writeAllNew(Disk& disk, std::span<const PiecewiseReplacement> files, std::vector<AtomicFile>& made) {
  made.reserve(files.size());
  for (const PiecewiseReplacement& file : files) {
    std::optional<AtomicFile> written;
    if (ChangeResult result = AtomicFile::write(disk, file.path, fileBehind(disk, file.path), file.text, written);
        result.failed())
      return result;
    made.push_back(std::move(*written));
  }
  return {};
}

// Saves the list of the files about to be renamed; from then on the change
// counts as made. The new files' creation is made durable first, in each
// folder they are in, so that a list on disk never names a new file that a
// power cut could take away.
ChangeResult recordPendingList(Disk& disk, const std::vector<AtomicFile>& files) {
  const std::string folder = folderOf(files.front().path());
  const std::string path = pathIn(folder, pendingReplacementsPath);
  std::vector<std::string> flushed;
  for (const AtomicFile& file : files) {
    const std::string fileFolder = folderOf(file.replaced());
    if (std::find(flushed.begin(), flushed.end(), fileFolder) != flushed.end()) continue;
    if (const StepResult created = flushFolderOf(disk, file.replaced()); created.failed())
      return saveProblem(path, created.reason());
    flushed.push_back(fileFolder);
  }
  std::vector<PendingEntry> entries;
  for (const AtomicFile& file : files) entries.push_back({nameOf(file.path()), file.written()});
  if (ChangeResult put = putListInPlace(disk, folder, entries); put.failed()) return put;
  const StepResult durable = flushFolderOf(disk, path);
  if (durable.done()) return {};
  // Not durable: undone, unless the list cannot be removed, when the change
  // stays recorded and the next start completes it.
  if (removeFile(disk, path).failed()) {
    FileProblem problem{path, 0, "could not be made durable: " + durable.reason()};
    problem.recorded = true;
    return problem;
  }
  // The folder could not be flushed a moment ago; a second failure leaves
  // it as the first did, and nothing more can be done here.
  bestEffort(flushFolderOf(disk, path));
  return saveProblem(path, durable.reason());
}

// Renames every new version into place; a failure keeps the list and the
// waiting new versions, for the next start to complete.
ChangeResult commitRecorded(Disk& disk, std::vector<AtomicFile>& files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (const StepResult rename = files[i].putInPlace(); rename.failed()) {
      for (std::size_t waiting = i; waiting < files.size(); ++waiting) files[waiting].leaveWaiting();
      FileProblem problem{files[i].path(), 0, "could not be replaced yet: " + rename.reason()};
      problem.recorded = true;
      return problem;
    }
    // Until the list goes, a power cut that undoes this rename leaves the
    // new version waiting for the next start to put in place again.
    bestEffort(flushFolderOf(disk, files[i].replaced()));
  }
  // A list left behind would stop the next change until a start removed it.
  const std::string list = pathIn(folderOf(files.front().path()), pendingReplacementsPath);
  if (const StepResult removal = removeFile(disk, list); removal.failed()) {
    FileProblem problem{list, 0, "could not be removed: " + removal.reason()};
    problem.recorded = true;
    return problem;
  }
  bestEffort(flushFolderOf(disk, list));
  return {};
}

// Memory ran out part-way through a change of several files: once their list
// is on disk the change counts as made, so the new files that are not in
// place yet stay for the next start, as after a crash.
void keepWaitingIfListed(Disk& disk, std::vector<AtomicFile>& files) {
  if (entryAt(disk, pathIn(folderOf(files.front().path()), pendingReplacementsPath)).missing()) return;
  for (AtomicFile& file : files) file.leaveWaiting();
}

// One file: its new version renamed into place.
ChangeResult replaceOne(Disk& disk, AtomicFile& file) {
  if (const StepResult rename = file.putInPlace(); rename.failed()) return saveProblem(file.path(), rename.reason());
  bestEffort(flushFolderOf(disk, file.replaced()));
  return {};
}

ChangeResult replaceAll(Disk& disk, std::span<const PiecewiseReplacement> files) {
  std::vector<AtomicFile> made;
  if (ChangeResult written = writeAllNew(disk, files, made); written.failed()) return written;
  if (made.size() == 1) return replaceOne(disk, made.front());
  // Every new file is whole before the list of them is saved; a start after
  // a crash during the renames that follow finishes them from the list.
  try {
    if (ChangeResult recorded = recordPendingList(disk, made); recorded.failed()) return recorded;
    return commitRecorded(disk, made);
  } catch (const std::bad_alloc&) {
    keepWaitingIfListed(disk, made);
    throw;
  }
}

}  // namespace

ChangeResult replaceFilesPiecewise(Disk& disk, std::span<const PiecewiseReplacement> files, std::string_view what) {
  if (files.empty()) return {};
  if (ChangeResult ours = heldLockStillNamed(disk); ours.failed()) return ours;
  const bool recorded = recordsChange(disk, files);
  if (ChangeResult allowed = earlierChangeInTheWay(disk, files.front().path, files.size() > 1 || recorded);
      allowed.failed())
    return allowed;
  if (!recorded) return replaceAll(disk, files);
  RecordingChange recording;
  if (ChangeResult watched = recordedChange(disk, files, what, recording); watched.failed()) return watched;
  return replaceAll(disk, recording.files);
}

// The text is written as it is, never copied.
ChangeResult replaceFile(Disk& disk, const std::string& path, std::string_view text) {
  const PiecewiseReplacement file{path, wholeText(text)};
  return replaceFilesPiecewise(disk, std::span(&file, 1));
}
