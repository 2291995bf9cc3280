/*
 * Turns what the disk's calls report about a name into an entry, a problem to show or a yes or no,
 * leaving the caller to act on it.
 */
#include "files/name_entry.h"

Entry entryAt(Disk& disk, const std::string& path) {
  const NameStatus status = disk.calls->status(*disk.calls, path, false);
  Entry entry{status.type, status.error, status.reason};
  // A status with neither type nor error would give unreadableStatus no reason to show, so a
  // general I/O error fills both fields.
  if (entry.type == std::filesystem::file_type::none && !entry.error) {
    entry.error = std::make_error_code(std::errc::io_error);
    entry.reason = entry.error.message();
  }
  return entry;
}

FileProblem unreadableStatus(const std::string& path, const Entry& entry) {
  return FileProblem{path, 0, "could not be looked at: " + entry.reason};
}

std::optional<FileProblem> problemOfMissingName(Disk& disk, const std::string& path) {
  const NameLook look = disk.calls->lookAtName(*disk.calls, path);
  switch (look.kind) {
    case NameKind::nothing: return std::nullopt;
    case NameKind::linkLeadingNowhere: {
      FileProblem problem{path, 0, "is a link to " + look.detail + ", which is not there"};
      problem.leadsNowhere = true;
      return problem;
    }
    // The caller found nothing by following the name, so an entry that leads somewhere now must
    // have appeared in between.
    case NameKind::other: return FileProblem{path, 0, "could not be read: it changed while it was looked at"};
    case NameKind::unknown: break;
  }
  return FileProblem{path, 0, "could not be read: " + look.detail};
}

bool nameTaken(Disk& disk, const std::string& path) {
  return disk.calls->lookAtName(*disk.calls, path).kind != NameKind::nothing;
}
