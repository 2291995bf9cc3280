#include "files/pending_list.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>

#include "files/atomic_file.h"
#include "files/checksum.h"
#include "files/file_read.h"
#include "files/name_entry.h"
#include "files/own_files.h"
#include "files/replace_names.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view listHeader = "accounts.pending 2";

bool isOwnDataFile(std::span<const OwnFile> own, const std::string& name) { return ownFileNamed(own, name) != nullptr; }

// "NAME SIZE CHECKSUM", every part as the program writes it.
std::optional<PendingEntry> describedEntry(std::span<const OwnFile> own, std::string_view line) {
  constexpr std::size_t checksumDigits = 16;
  const std::size_t first = line.find(' ');
  const std::size_t second = line.find(' ', first == std::string_view::npos ? first : first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) return std::nullopt;
  const std::string name(line.substr(0, first));
  const auto size = numberIn(line.substr(first + 1, second - first - 1), 10);
  const std::string_view digits = line.substr(second + 1);
  const auto checksum = numberIn(digits, 16);
  if (!isOwnDataFile(own, name) || !size || !checksum || digits.size() != checksumDigits ||
      checksumText(*checksum) != digits)
    return std::nullopt;
  return PendingEntry{name, ContentFingerprint{*size, *checksum}};
}

std::optional<std::vector<std::string_view>> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::optional<std::vector<PendingEntry>> entriesIn(std::span<const OwnFile> own, std::string_view text) {
  const auto lines = linesOf(text);
  if (!lines || lines->empty() || lines->front() != listHeader) return std::nullopt;
  std::vector<PendingEntry> entries;
  for (std::size_t i = 1; i < lines->size(); ++i) {
    std::optional<PendingEntry> entry = describedEntry(own, (*lines)[i]);
    if (!entry) return std::nullopt;
    entries.push_back(std::move(*entry));
  }
  if (entries.empty()) return std::nullopt;
  return entries;
}

void readListText(Disk& disk, const std::string& path, PendingList& list);

// A list behind a link that leads nowhere cannot be read, so no change is
// made until it is there again or removed; nor can a folder, a named pipe
// or a device behind one, which the reading names. A link to a plain file is
// not the program's list.
void lookBehindLink(Disk& disk, const std::string& path, PendingList& list) {
  const fs::file_type behind = disk.calls->status(*disk.calls, path, true).type;
  if (behind == fs::file_type::not_found)
    list.problem = problemOfMissingName(disk, path);
  else if (behind != fs::file_type::regular)
    readListText(disk, path, list);
}

void readListText(Disk& disk, const std::string& path, PendingList& list) {
  // Room for every data file's entry many times over; a longer list is not the program's.
  constexpr std::size_t longestList = 4096;
  FileText text = readFileStart(disk, path, longestList + 1);
  if (text.problem || text.missing) {
    list.problem = text.problem ? *text.problem : FileProblem{path, 0, "could not be read: it went away"};
    return;
  }
  if (text.text.size() > longestList) return;
  auto entries = entriesIn(disk.ownFiles, text.text);
  list.usable = entries.has_value();
  if (entries) list.entries = std::move(*entries);
}

}  // namespace

std::optional<std::uint64_t> numberIn(std::string_view text, int base) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

FileProblem unusableListProblem(const std::string& path) {
  return FileProblem{path, 0, "was not used: it may only name the accounts' own files, one on each line"};
}

PendingList readPendingList(Disk& disk, const std::string& folder) {
  const std::string path = pathIn(folder, pendingReplacementsPath);
  PendingList list;
  const Entry entry = entryAt(disk, path);
  list.present = !entry.missing();
  if (entry.missing()) return list;
  if (entry.unreadable())
    list.problem = unreadableStatus(path, entry);
  else if (entry.type == fs::file_type::symlink)
    lookBehindLink(disk, path, list);
  else
    // A folder, a named pipe or a device there is refused by the reading,
    // which names what it is and opens none of them.
    readListText(disk, path, list);
  return list;
}

namespace {

// The list's text for entries that each know their new version.
std::string listText(const std::vector<PendingEntry>& entries) {
  std::string text = std::string(listHeader) + '\n';
  for (const PendingEntry& entry : entries)
    text += entry.name + ' ' + std::to_string(entry.expected.size) + ' ' + checksumText(entry.expected.checksum) + '\n';
  return text;
}

}  // namespace

std::optional<std::size_t> entryFor(const PendingList& list, const std::string& name) {
  for (std::size_t i = 0; i < list.entries.size(); ++i)
    if (list.entries[i].name == name) return i;
  return std::nullopt;
}

ChangeResult putListInPlace(Disk& disk, const std::string& folder, const std::vector<PendingEntry>& entries) {
  const std::string path = pathIn(folder, pendingReplacementsPath);
  const std::string text = listText(entries);
  std::optional<AtomicFile> list;
  if (ChangeResult written = AtomicFile::write(disk, path, path, wholeText(text), list); written.failed())
    return written;
  if (const StepResult rename = list->putInPlace(); rename.failed()) return saveProblem(path, rename.reason());
  return {};
}
