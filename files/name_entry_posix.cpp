/*
 * Looks at the name with lstat first, and only for a link follows it with stat; when that finds
 * nothing, readlink gives the text to report. Each errno is tested before another system call can
 * replace it.
 */
#include <cerrno>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "files/name_entry_platform.h"
#include "files/system_message.h"

namespace {

// ENOTDIR too: a target whose folder is a file leads nowhere just the same.
bool isNotThere(int error) { return error == ENOENT || error == ENOTDIR; }

NameLook failed() { return NameLook{NameKind::unknown, lastFailure()}; }

// The link's text as it is written, however long.
std::optional<std::string> linkText(const std::string& path, std::size_t size) {
  std::vector<char> text(size + 1);
  while (true) {
    const ssize_t got = ::readlink(path.c_str(), text.data(), text.size());
    if (got < 0) return std::nullopt;
    // readlink cuts long text short without an error, so only a result smaller than the buffer is
    // surely whole: with size 5 the buffer holds 6, and a result of 6 doubles it to 12.
    if (static_cast<std::size_t>(got) < text.size()) return std::string(text.data(), static_cast<std::size_t>(got));
    text.resize(text.size() * 2);
  }
}

}  // namespace

NameLook lookAtName(const std::string& path) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) return isNotThere(errno) ? NameLook{NameKind::nothing, {}} : failed();
  if (!S_ISLNK(entry.st_mode)) return NameLook{NameKind::other, {}};
  struct stat target {};
  if (::stat(path.c_str(), &target) == 0) return NameLook{NameKind::other, {}};
  if (!isNotThere(errno)) return failed();
  const auto text = linkText(path, static_cast<std::size_t>(entry.st_size > 0 ? entry.st_size : 255));
  // The link itself may have been removed since lstat saw it, which leaves no entry.
  if (!text) return isNotThere(errno) ? NameLook{NameKind::nothing, {}} : failed();
  return NameLook{NameKind::linkLeadingNowhere, *text};
}
