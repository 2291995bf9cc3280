// Each step goes to the disk's table of calls (disk_calls.h).
#include "files/file_steps.h"

#include "files/platform.h"

bool isReadOnly(Disk& disk, const std::string& path) { return disk.calls->isReadOnly(*disk.calls, path); }

StepResult createExclusive(Disk& disk, const std::string& temporary, const std::string& replaced, FileHandle& file) {
  // Cleared before the call, so that a creation that fails without setting a handle leaves none
  // that looks open.
  file = noFile;
  return disk.calls->createExclusive(*disk.calls, temporary, replaced, file);
}

StepResult writeAll(Disk& disk, FileHandle file, const std::string&, std::string_view text, WrittenBytes& written) {
  // Must outlive `bytes`, which on Windows is a view into it.
  std::string converted;
  const std::string_view bytes = withPlatformLineEnds(text, converted);
  std::size_t sent = 0;
  // One write may take only part: of 10 bytes, if 4 go first, the next call gets the 6 from offset
  // 4.
  while (sent < bytes.size()) {
    std::size_t done = 0;
    const StepResult wrote = disk.calls->write(*disk.calls, file, bytes.substr(sent), done);
    if (wrote.failed()) return wrote;
    // Without this, a write that takes nothing yet reports no failure would loop forever.
    if (done == 0) return StepResult::failure("nothing could be written");
    // Adds only the bytes just taken, after line-end conversion; totals carry over from earlier
    // calls.
    written.checksum.add(bytes.substr(sent, done));
    written.size += done;
    sent += done;
  }
  return {};
}

StepResult flushFile(Disk& disk, FileHandle file, const std::string&) { return disk.calls->flush(*disk.calls, file); }

StepResult closeFile(Disk& disk, FileHandle file) { return disk.calls->close(*disk.calls, file); }

StepResult removeFile(Disk& disk, const std::string& path) { return disk.calls->remove(*disk.calls, path); }

StepResult renameOver(Disk& disk, const std::string& from, const std::string& to) {
  return disk.calls->rename(*disk.calls, from, to);
}

StepResult flushFolderOf(Disk& disk, const std::string& path) {
  if (renamesAreWrittenThrough) return {};
  const std::size_t slash = path.rfind('/');
  // The slash is kept so that "/a" gives "/", not an empty name; "data/a" gives "data/".
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  return disk.calls->flushFolder(*disk.calls, folder);
}
