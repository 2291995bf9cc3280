/*
 * Tells whether a file changed since it was read, trying the cheap signs first and the checksum
 * last. A reader calls fingerprintBeforeReading, reads, and fills in `content` itself;
 * fileStillAsFingerprinted later compares that with the disk.
 */
#include "files/file_fingerprint.h"

#include <string_view>
#include <vector>

#include "files/file_read.h"

ContentReading readContentFingerprint(Disk& disk, const std::string& path) {
  InputFile file(disk, path);
  if (file.missing()) return {};
  if (auto problem = file.problem()) return {std::nullopt, std::move(problem)};
  constexpr std::size_t blockSize = 256 * 1024;
  std::vector<char> block(blockSize);
  Checksum checksum;
  std::uint64_t size = 0;
  std::istream& stream = file.stream();
  while (stream) {
    // The last read usually comes up short: 600 KiB arrives as 256, 256 and 88 KiB, and the short
    // read ends the loop. Only gcount() tells how much of the block is new.
    stream.read(block.data(), blockSize);
    const auto got = static_cast<std::size_t>(stream.gcount());
    checksum.add(std::string_view(block.data(), got));
    size += got;
  }
  // A failed read ends the stream just as the end of the file does, so without this second check a
  // partial checksum would pass for the whole file's.
  if (auto problem = file.problem()) return {std::nullopt, std::move(problem)};
  return {ContentFingerprint{size, checksum.value()}, std::nullopt};
}

FileFingerprint fingerprintBeforeReading(Disk& disk, const std::string& path) {
  const FileTimes times = disk.calls->times(*disk.calls, path);
  FileFingerprint fingerprint;
  fingerprint.missing = times.status.type == std::filesystem::file_type::not_found;
  fingerprint.modified = times.modified;
  return fingerprint;
}

bool fileStillAsFingerprinted(Disk& disk, const std::string& path, const FileFingerprint& before,
                              std::optional<FileProblem>& unreadable) {
  const FileTimes times = disk.calls->times(*disk.calls, path);
  if (times.status.type == std::filesystem::file_type::not_found) return before.missing;
  // A plain file of another size or time has changed. Anything else is read,
  // so that what is in the way or cannot be read is told as the readers tell it.
  if (!before.missing && times.status.type == std::filesystem::file_type::regular) {
    if (times.size && *times.size != before.content.size) return false;
    if (times.modified && before.modified && *times.modified != *before.modified) return false;
  }
  ContentReading now = readContentFingerprint(disk, path);
  if (now.problem) {
    unreadable = std::move(now.problem);
    return false;
  }
  // A file that vanished since the look leaves the fingerprint unset, which equals no content, so
  // it counts as changed.
  return !before.missing && now.fingerprint == before.content;
}
