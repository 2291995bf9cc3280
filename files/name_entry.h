#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "files/disk.h"
#include "files/file_problem.h"

// What stands at a name: the one place that looks, through the disk's calls.

// What stands at a name, without following a link. Only "no such file" is
// missing; a status that cannot be read is a problem of its own.
struct Entry {
  std::filesystem::file_type type = std::filesystem::file_type::none;
  std::error_code error;
  std::string reason;  // the system's words when it could not be looked at
  bool missing() const { return type == std::filesystem::file_type::not_found; }
  bool unreadable() const {
    return type == std::filesystem::file_type::none || type == std::filesystem::file_type::unknown;
  }
};

Entry entryAt(Disk& disk, const std::string& path);

// Why a name whose entry could not be looked at stops a change.
FileProblem unreadableStatus(const std::string& path, const Entry& entry);

// What stands at a name when following its links finds nothing there: only a
// name with no entry at all is missing. A symbolic link whose target, or the
// folder it would be in, is not there (a network or USB folder that is not
// mounted) is a file that cannot be read, and nothing is ever created
// through it: written through, the household's files would start again from
// nothing in the empty mount point and be hidden once the folder is back.
//
// Gives nullopt for a name with no entry; otherwise why the file cannot be
// read, such as "current.txt is a link to ../nas/current.txt, which is not
// there" (with leadsNowhere set), or the system's reason when the name cannot
// be looked at. Ask it only once following the name found nothing.
std::optional<FileProblem> problemOfMissingName(Disk& disk, const std::string& path);

// Whether anything at all stands at the name, a link that leads nowhere
// included. A name that cannot be looked at counts as taken.
bool nameTaken(Disk& disk, const std::string& path);
