/*
 * Judges how far a change of several files has come by comparing the content of each file and of
 * its new version with the fingerprint in the list. lookAtAll() makes one look per entry, and
 * allFinished() and blockingProblem() then decide from those looks without going back to the disk.
 */
#include "files/waiting_change.h"

#include <algorithm>
#include <filesystem>

#include "files/file_read.h"
#include "files/name_entry.h"
#include "files/own_files.h"
#include "files/replace_names.h"

namespace fs = std::filesystem;

namespace {

// The new version waits when it holds exactly the listed bytes; otherwise
// the file is finished when it holds them itself.
void judgeDescribedEntry(Disk& disk, const PendingEntry& entry, bool regular, EntryLook& look) {
  // Anything but a plain file is not read as a new version; the file itself is judged instead.
  if (regular) {
    const ContentReading content = readContentFingerprint(disk, look.temporary);
    if (content.problem) {
      look.problem = content.problem;
      return;
    }
    // Checked before the file itself, so an entry is waiting even when both hold the listed bytes.
    if (content.fingerprint == entry.expected) {
      look.state = EntryState::waiting;
      return;
    }
  }
  const ContentReading current = readContentFingerprint(disk, look.replaced);
  look.problem = current.problem;
  // Without a match the state stays notMatching, the value it starts with.
  if (current.fingerprint == entry.expected) look.state = EntryState::finished;
}

EntryLook lookAt(Disk& disk, const std::string& folder, const PendingEntry& entry) {
  EntryLook look;
  look.path = pathIn(folder, entry.name);
  look.replaced = fileBehind(disk, look.path);
  // Built from the file behind the links, so the new version is looked for beside that file, not
  // beside the link.
  look.temporary = temporaryPathFor(look.replaced);
  look.expected = entry.expected;
  const Entry waiting = entryAt(disk, look.temporary);
  if (waiting.unreadable()) {
    look.problem = unreadableStatus(look.temporary, waiting);
    return look;
  }
  // True for whatever stands at the name, even a folder; notMatchingReason() picks its wording by
  // it.
  look.temporaryThere = !waiting.missing();
  const bool regular = waiting.type == fs::file_type::regular;
  judgeDescribedEntry(disk, entry, regular, look);
  return look;
}

std::string notMatchingReason(const EntryLook& look, const PendingEntry& entry) {
  const std::string name = nameOf(look.temporary);
  if (!look.temporaryThere)
    return "waits with a change to " + entry.name + " whose new version " + name + " is missing, and " + entry.name +
           " is not that change either";
  return "waits with a change to " + entry.name + " that " + name +
         " does not match (it is cut short, changed, from elsewhere or not a plain file)";
}

}  // namespace

std::vector<EntryLook> lookAtAll(Disk& disk, const std::string& folder, const PendingList& list) {
  std::vector<EntryLook> looks;
  for (const PendingEntry& entry : list.entries) looks.push_back(lookAt(disk, folder, entry));
  return looks;
}

// An empty list counts as finished.
bool allFinished(const std::vector<EntryLook>& looks) {
  return std::all_of(looks.begin(), looks.end(),
                     [](const EntryLook& look) { return !look.problem && look.state == EntryState::finished; });
}

ChangeResult blockingProblem(const std::string& folder, const PendingList& list, const std::vector<EntryLook>& looks) {
  // The looks must come from this same list, since one index serves both. The first entry that
  // blocks decides the answer.
  for (std::size_t i = 0; i < looks.size(); ++i) {
    if (looks[i].problem) return looks[i].problem;
    if (looks[i].state == EntryState::notMatching)
      return FileProblem{pathIn(folder, pendingReplacementsPath), 0,
                         notMatchingReason(looks[i], list.entries[i]) + ", so nothing of it was put in place"};
  }
  return {};
}
