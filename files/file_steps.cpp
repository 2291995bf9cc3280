// Each step goes through the fault seam first, on every platform alike, then
// to the platform's system call (platform.h).
#include "files/file_steps.h"

#include "files/platform.h"
#include "files/system_message.h"

namespace {

// The step as the seam makes it fail, or its system call.
template <typename Call>
StepResult throughSeam(Disk& disk, FileStep step, const std::string& path, const std::string& target, Call call) {
  if (stepFails(disk, step, path, target)) return StepResult::failure(failedStepReason());
  return call();
}

}  // namespace

StepResult createExclusive(Disk& disk, const std::string& temporary, const std::string& replaced, FileHandle& file) {
  file = noFile;
  return throughSeam(disk, FileStep::create, temporary, {},
                     [&] { return systemCreateExclusive(temporary, replaced, file); });
}

StepResult writeAll(Disk& disk, FileHandle file, const std::string& temporary, std::string_view text,
                    WrittenBytes& written) {
  std::string converted;
  const std::string_view bytes = withPlatformLineEnds(text, converted);
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    std::size_t done = 0;
    const StepResult wrote =
        throughSeam(disk, FileStep::write, temporary, {}, [&] { return systemWrite(file, bytes.substr(sent), done); });
    if (wrote.failed()) return wrote;
    if (done == 0) return StepResult::failure("nothing could be written");
    written.checksum.add(bytes.substr(sent, done));
    written.size += done;
    sent += done;
  }
  return {};
}

StepResult flushFile(Disk& disk, FileHandle file, const std::string& temporary) {
  return throughSeam(disk, FileStep::flush, temporary, {}, [&] { return systemFlush(file); });
}

StepResult closeFile(FileHandle file) { return systemClose(file); }

StepResult removeFile(Disk& disk, const std::string& path) {
  return throughSeam(disk, FileStep::remove, path, {}, [&] { return systemRemove(path); });
}

StepResult renameOver(Disk& disk, const std::string& from, const std::string& to) {
  return throughSeam(disk, FileStep::rename, from, to, [&] { return systemRename(from, to); });
}

StepResult flushFolderOf(Disk& disk, const std::string& path) {
  if (renamesAreWrittenThrough) return {};
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  return throughSeam(disk, FileStep::folderFlush, folder, {}, [&] { return systemFlushFolder(folder); });
}
