#include "files/one_moment.h"

#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "files/file_fingerprint.h"
#include "files/instance_lock.h"
#include "files/name_entry.h"
#include "files/pending_list.h"

namespace {

// A file as a reader found it: whether it was there, the time of its last
// change and its bytes, or that they could not be read.
struct FileLook {
  FileFingerprint fingerprint;
  bool unreadable = false;
};

FileLook lookAt(Disk& disk, const std::string& path) {
  FileLook look{fingerprintBeforeReading(disk, path)};
  const ContentReading content = readContentFingerprint(disk, path);
  look.unreadable = content.problem.has_value();
  if (content.fingerprint) look.fingerprint.content = *content.fingerprint;
  return look;
}

bool sameLook(const FileLook& a, const FileLook& b) {
  return a.fingerprint.missing == b.fingerprint.missing && a.fingerprint.modified == b.fingerprint.modified &&
         a.fingerprint.content == b.fingerprint.content && a.unreadable == b.unreadable;
}

// Whether the list names one of the files read.
bool namesAny(const PendingList& list, std::span<const std::string> paths) {
  for (const std::string& path : paths)
    if (entryFor(list, path)) return true;
  return false;
}

// A change waits: under way while another copy holds the lock, cut short
// otherwise, unless its list is a link that leads nowhere. A change cut short
// that names none of the files read does not stand in the way: its renames,
// whenever a start makes them, leave those files as they are.
std::optional<MomentReading> waitingChange(Disk& disk, std::span<const std::string> paths) {
  if (!nameTaken(disk, pendingReplacementsPath)) return std::nullopt;
  if (disk.calls->status(*disk.calls, pendingReplacementsPath, true).type == std::filesystem::file_type::not_found) {
    if (auto nowhere = problemOfMissingName(disk, pendingReplacementsPath))
      return MomentReading{MomentRead::listNowhere, {}, std::move(nowhere)};
  }
  if (lockHeldElsewhere(disk, instanceLockPath)) return MomentReading{MomentRead::notFinished, {}, {}};
  const PendingList list = readPendingList(disk, {});
  if (!list.problem && list.present && !list.usable)
    return MomentReading{MomentRead::listUnusable, {}, unusableListProblem(pendingReplacementsPath)};
  if (list.usable && !namesAny(list, paths)) return std::nullopt;
  return MomentReading{MomentRead::cutShort, {}, {}};
}

MomentReading readOnce(Disk& disk, std::span<const std::string> paths, const std::function<void()>& read) {
  if (auto waiting = waitingChange(disk, paths)) return *waiting;
  std::vector<FileLook> before;
  for (const std::string& path : paths) before.push_back(lookAt(disk, path));
  read();
  if (auto waiting = waitingChange(disk, paths)) return *waiting;
  for (std::size_t i = 0; i < paths.size(); ++i)
    if (!sameLook(before[i], lookAt(disk, paths[i]))) return MomentReading{MomentRead::keptChanging, paths[i], {}};
  return {};
}

}  // namespace

MomentReading readAtOneMoment(Disk& disk, std::span<const std::string> paths, const std::function<void()>& read) {
  const auto now = [&] { return disk.readersClock ? disk.readersClock() : std::chrono::steady_clock::now(); };
  const auto deadline = now() + momentPatience;
  while (true) {
    MomentReading reading = readOnce(disk, paths, read);
    const bool waitingHelps = reading.outcome == MomentRead::notFinished || reading.outcome == MomentRead::keptChanging;
    if (!waitingHelps || now() >= deadline) return reading;
    if (disk.waitBeforeRereading)
      disk.waitBeforeRereading(momentPause);
    else
      std::this_thread::sleep_for(momentPause);
  }
}
