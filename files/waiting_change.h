#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/disk.h"
#include "files/file_fingerprint.h"
#include "files/file_problem.h"
#include "files/pending_list.h"
#include "files/step_result.h"

// Where each file of a waiting change of several files stands, as the start
// and a later change see it.

enum class EntryState {
  waiting,     // its new version is beside it, whole: the start puts it in place
  finished,    // the file is that new version; a new version beside it is stale
  notMatching  // neither: never put in place, the user decides
};

struct EntryLook {
  EntryState state = EntryState::notMatching;
  std::string path;       // the file as named in the folder
  std::string replaced;   // the file behind its links
  std::string temporary;  // its new version
  bool temporaryThere = false;
  ContentFingerprint expected;         // what its list says the new version holds
  std::optional<FileProblem> problem;  // a status or a file that could not be read
};

// One look for each entry of the list, in its order.
std::vector<EntryLook> lookAtAll(Disk& disk, const std::string& folder, const PendingList& list);

bool allFinished(const std::vector<EntryLook>& looks);

// The problem that keeps a list from being finished, if any of its files has one.
ChangeResult blockingProblem(const std::string& folder, const PendingList& list, const std::vector<EntryLook>& looks);
