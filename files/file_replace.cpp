// A change of one file, or of several as one change (file_replace.h).
#include "files/file_replace.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/atomic_file.h"
#include "files/earlier_change.h"
#include "files/file_steps.h"
#include "files/pending_list.h"
#include "files/replace_names.h"

namespace {

// Writes every new version; the first failure leaves none behind.
std::optional<FileProblem> writeAllNew(std::span<const PiecewiseReplacement> files, std::vector<AtomicFile>& made) {
  made.reserve(files.size());
  for (const PiecewiseReplacement& file : files) {
    std::optional<AtomicFile> written;
    if (auto problem = AtomicFile::write(file.path, fileBehind(file.path), file.text, written)) return problem;
    made.push_back(std::move(*written));
  }
  return std::nullopt;
}

// Saves the list of the files about to be renamed; from then on the change
// counts as made. The new files' creation is made durable first, in each
// folder they are in, so that a list on disk never names a new file that a
// power cut could take away.
std::optional<FileProblem> recordPendingList(const std::vector<AtomicFile>& files) {
  const std::string folder = folderOf(files.front().path());
  const std::string path = pathIn(folder, pendingReplacementsPath);
  std::vector<std::string> flushed;
  for (const AtomicFile& file : files) {
    const std::string fileFolder = folderOf(file.replaced());
    if (std::find(flushed.begin(), flushed.end(), fileFolder) != flushed.end()) continue;
    if (auto failure = flushFolderOf(file.replaced())) return saveProblem(path, *failure);
    flushed.push_back(fileFolder);
  }
  std::vector<PendingEntry> entries;
  for (const AtomicFile& file : files) entries.push_back({nameOf(file.path()), file.written()});
  if (auto problem = putListInPlace(folder, entries)) return problem;
  if (auto failure = flushFolderOf(path)) {
    // Not durable: undone, unless the list cannot be removed, when the
    // change stays recorded and the next start completes it.
    if (removeFile(path)) {
      FileProblem problem{path, 0, "could not be made durable: " + *failure};
      problem.recorded = true;
      return problem;
    }
    flushFolderOf(path);
    return saveProblem(path, *failure);
  }
  return std::nullopt;
}

// Renames every new version into place; a failure keeps the list and the
// waiting new versions, for the next start to complete.
std::optional<FileProblem> commitRecorded(std::vector<AtomicFile>& files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (auto failure = files[i].putInPlace()) {
      for (std::size_t waiting = i; waiting < files.size(); ++waiting) files[waiting].leaveWaiting();
      FileProblem problem{files[i].path(), 0, "could not be replaced yet: " + *failure};
      problem.recorded = true;
      return problem;
    }
    flushFolderOf(files[i].replaced());
  }
  const std::string list = pathIn(folderOf(files.front().path()), pendingReplacementsPath);
  if (!removeFile(list).has_value()) flushFolderOf(list);
  return std::nullopt;
}

}  // namespace

std::optional<FileProblem> replaceFilesPiecewise(std::span<const PiecewiseReplacement> files) {
  if (files.empty()) return std::nullopt;
  if (auto problem = earlierChangeInTheWay(files)) return problem;
  std::vector<AtomicFile> made;
  if (auto problem = writeAllNew(files, made)) return problem;
  if (made.size() == 1) {
    if (auto failure = made.front().putInPlace()) return saveProblem(made.front().path(), *failure);
    flushFolderOf(made.front().replaced());
    return std::nullopt;
  }
  // Every new file is whole before the list of them is saved; a start after
  // a crash during the renames that follow finishes them from the list.
  if (auto problem = recordPendingList(made)) return problem;
  return commitRecorded(made);
}

// The text is written as it is, never copied.
std::optional<FileProblem> replaceFile(const std::string& path, std::string_view text) {
  const PiecewiseReplacement file{path, wholeText(text)};
  return replaceFilesPiecewise(std::span(&file, 1));
}
