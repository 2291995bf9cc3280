#include "terminal/pending_note.h"

#include <filesystem>

#include "files/file_replace.h"
#include "files/name_entry.h"
#include "terminal/message.h"

std::string pendingChangeNote(std::string_view whatMayMissIt, Charset charset) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_type type = fs::symlink_status(pendingReplacementsPath, error).type();
  if (type == fs::file_type::not_found) return {};
  if (type == fs::file_type::symlink && fs::status(pendingReplacementsPath, error).type() == fs::file_type::not_found) {
    if (const auto problem = problemOfMissingName(pendingReplacementsPath))
      return wrapMessage(
          "Note: " + problem->describe() + "; the menu changes no file until it is there again or removed.\n", charset);
  }
  return wrapMessage("Note: a change of two files waits in " + pendingReplacementsPath +
                         "; the menu finishes it at its next start, and " + std::string(whatMayMissIt) +
                         " may not show it yet.\n",
                     charset);
}
