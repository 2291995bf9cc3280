/*
 * Takes a file's state before it is read and later tells whether the file is still the same. The
 * reader must fill in size and checksum between the two calls, as the first sets only presence and
 * time. The later check goes from cheap to costly and reads the bytes only when all else matches.
 */
#include "ledger/file_fingerprint.h"

#include <system_error>

#include "ledger/file_read.h"

namespace {

// The checksum of all the file's bytes, read in large blocks; nullopt when
// it cannot be read to its end.
std::optional<std::uint64_t> checksumOfFile(const std::string& path) {
  InputFile file(path);
  if (file.missing() || file.problem()) return std::nullopt;
  constexpr std::size_t blockSize = 256 * 1024;
  std::string block(blockSize, '\0');
  Checksum checksum;
  std::istream& stream = file.stream();
  while (stream) {
    stream.read(block.data(), blockSize);
    // The last block is usually short, so only the gcount bytes count.
    checksum.add(std::string_view(block.data(), static_cast<std::size_t>(stream.gcount())));
  }
  // A read error ends the loop just as the file's end does; a partial checksum must not pass for a
  // whole one.
  if (file.problem()) return std::nullopt;
  return checksum.value();
}

}  // namespace

FileFingerprint fingerprintBeforeReading(const std::string& path) {
  FileFingerprint fingerprint;
  std::error_code error;
  fingerprint.missing = std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found;
  fingerprint.modified = std::filesystem::last_write_time(path, error);
  return fingerprint;
}

bool fileStillAsFingerprinted(const std::string& path, const FileFingerprint& before) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return before.missing;
  if (before.missing || status.type() != std::filesystem::file_type::regular) return false;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size != before.size) return false;
  const auto modified = std::filesystem::last_write_time(path, error);
  if (error || modified != before.modified) return false;
  // A nullopt equals no checksum, so a failed read gives false.
  return checksumOfFile(path) == before.checksum;
}
