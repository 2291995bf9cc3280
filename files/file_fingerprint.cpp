#include "files/file_fingerprint.h"

#include <string_view>
#include <system_error>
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
    stream.read(block.data(), blockSize);
    const auto got = static_cast<std::size_t>(stream.gcount());
    checksum.add(std::string_view(block.data(), got));
    size += got;
  }
  if (auto problem = file.problem()) return {std::nullopt, std::move(problem)};
  return {ContentFingerprint{size, checksum.value()}, std::nullopt};
}

FileFingerprint fingerprintBeforeReading(const std::string& path) {
  FileFingerprint fingerprint;
  std::error_code error;
  fingerprint.missing = std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found;
  const auto modified = std::filesystem::last_write_time(path, error);
  if (!error) fingerprint.modified = modified;
  return fingerprint;
}

bool fileStillAsFingerprinted(Disk& disk, const std::string& path, const FileFingerprint& before,
                              std::optional<FileProblem>& unreadable) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return before.missing;
  // A plain file of another size or time has changed. Anything else is read,
  // so that what is in the way or cannot be read is told as the readers tell it.
  if (!before.missing && status.type() == std::filesystem::file_type::regular) {
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size != before.content.size) return false;
    const auto modified = std::filesystem::last_write_time(path, error);
    if (!error && before.modified && modified != *before.modified) return false;
  }
  ContentReading now = readContentFingerprint(disk, path);
  if (now.problem) {
    unreadable = std::move(now.problem);
    return false;
  }
  return !before.missing && now.fingerprint == before.content;
}
