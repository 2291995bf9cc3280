/*
 * Puts a table of disk calls in front of another one, so that a test can make a chosen call fail
 * and see which steps were taken. Each function in the table finds its FaultSeam through the
 * table's state pointer, asks stepFails about the step, and then either returns a made-up failure
 * or passes the call to the wrapped table. Calls that take only a handle are recorded by path,
 * through the names map that opening and creating fill and closing empties. A test sets a watch on
 * a kind of step first, runs the code through diskThrough or hostThrough, and then reads the
 * record.
 */
#include "support/fault_seam.h"

#include <system_error>

#include "files/instance_lock.h"
#include "files/system_message.h"
#include "ledger/data_files.h"

namespace {

// The state pointer must be the FaultSeam that owns this table, as its constructor sets it; the
// cast is unchecked.
FaultSeam& seamOf(const DiskCalls& self) { return *static_cast<FaultSeam*>(self.state); }

// Whether the call fails here; when it does not, the wrapped table answers it.
bool fails(const DiskCalls& self, FileStep step, const std::string& path, const std::string& target = {}) {
  FaultSeam& seam = seamOf(self);
  // The outcome is stored on success too, so that lastFailure speaks of the latest call and not of
  // an earlier failure.
  seam.lastCallFailed = seam.stepFails(step, path, target);
  return seam.lastCallFailed;
}

// A handle that was not opened or created through this seam, or is already closed, gives an empty
// name.
std::string nameOfHandle(const DiskCalls& self, FileHandle file) {
  const auto& names = seamOf(self).names;
  const auto found = names.find(file);
  return found == names.end() ? std::string() : found->second;
}

StepResult failed() { return StepResult::failure(failedStepReason()); }

NameStatus failedStatus() {
  return NameStatus{std::filesystem::file_type::none, std::make_error_code(std::errc::io_error), failedStepReason()};
}

std::string lastFailure(const DiskCalls& self) {
  FaultSeam& seam = seamOf(self);
  // After a failure made here the wrapped table was not called, so its own last failure would
  // belong to some earlier call.
  return seam.lastCallFailed ? failedStepReason() : lastFailureOf(seam.wrapped);
}

Opening openForReading(const DiskCalls& self, const std::string& path, FileHandle& file) {
  if (fails(self, FileStep::open, path)) return Opening::failed;
  // The wrapped function receives its own table as self, not this one, so that it finds its own
  // state and its inner calls do not come back through the seam.
  const DiskCalls& next = seamOf(self).wrapped;
  const Opening opening = next.openForReading(next, path, file);
  // Only a successful opening yields a handle worth naming; later steps on it are recorded under
  // this path.
  if (opening == Opening::opened) seamOf(self).names[file] = path;
  return opening;
}

bool describeOpened(const DiskCalls& self, FileHandle file, std::filesystem::file_type& type, std::streamoff& size) {
  if (fails(self, FileStep::status, nameOfHandle(self, file))) return false;
  const DiskCalls& next = seamOf(self).wrapped;
  return next.describeOpened(next, file, type, size);
}

long long read(const DiskCalls& self, FileHandle file, char* into, std::size_t count) {
  // A failing read leaves the buffer untouched and returns -1, which no byte count can be.
  if (fails(self, FileStep::read, nameOfHandle(self, file))) return -1;
  const DiskCalls& next = seamOf(self).wrapped;
  return next.read(next, file, into, count);
}

// Calling stepFails directly, not through fails, leaves lastCallFailed alone, so the reason for a
// failed read can still be asked for after the close. The close still takes a number in the count
// of StepKind::other steps, and its name is looked up before it is erased.
void closeForReading(const DiskCalls& self, FileHandle file) {
  // A close after reading cannot fail anything: it is recorded only.
  seamOf(self).stepFails(FileStep::close, nameOfHandle(self, file));
  seamOf(self).names.erase(file);
  const DiskCalls& next = seamOf(self).wrapped;
  next.closeForReading(next, file);
}

StepResult createExclusive(const DiskCalls& self, const std::string& temporary, const std::string& replaced,
                           FileHandle& file) {
  // A failure here comes before the wrapped call, so no temporary file is made and no handle is
  // set.
  if (fails(self, FileStep::create, temporary)) return failed();
  const DiskCalls& next = seamOf(self).wrapped;
  StepResult created = next.createExclusive(next, temporary, replaced, file);
  if (created.done()) seamOf(self).names[file] = temporary;
  return created;
}

StepResult write(const DiskCalls& self, FileHandle file, std::string_view bytes, std::size_t& done) {
  // When this fails, no bytes reach the wrapped table and done keeps the value the caller gave it.
  if (fails(self, FileStep::write, nameOfHandle(self, file))) return failed();
  const DiskCalls& next = seamOf(self).wrapped;
  return next.write(next, file, bytes, done);
}

StepResult flush(const DiskCalls& self, FileHandle file) {
  if (fails(self, FileStep::flush, nameOfHandle(self, file))) return failed();
  const DiskCalls& next = seamOf(self).wrapped;
  return next.flush(next, file);
}

// The file is closed either way, as a close that fails still lets the handle go.
StepResult close(const DiskCalls& self, FileHandle file) {
  // The step is judged first because it needs the handle's name, which the next line erases. A
  // chosen failure takes the place of the real result; otherwise the wrapped close's own result is
  // returned.
  const bool failing = fails(self, FileStep::close, nameOfHandle(self, file));
  seamOf(self).names.erase(file);
  const DiskCalls& next = seamOf(self).wrapped;
  StepResult closed = next.close(next, file);
  return failing ? failed() : closed;
}

StepResult rename(const DiskCalls& self, const std::string& from, const std::string& to) {
  // This is the one call that passes a target, so its record holds both names. On failure the file
  // keeps its old name.
  if (fails(self, FileStep::rename, from, to)) return failed();
  const DiskCalls& next = seamOf(self).wrapped;
  return next.rename(next, from, to);
}

StepResult remove(const DiskCalls& self, const std::string& path) {
  if (fails(self, FileStep::remove, path)) return failed();
  const DiskCalls& next = seamOf(self).wrapped;
  return next.remove(next, path);
}

StepResult flushFolder(const DiskCalls& self, const std::string& folder) {
  if (fails(self, FileStep::folderFlush, folder)) return failed();
  const DiskCalls& next = seamOf(self).wrapped;
  return next.flushFolder(next, folder);
}

// A look that fails finds nothing read-only, as the system's does.
bool isReadOnly(const DiskCalls& self, const std::string& path) {
  if (fails(self, FileStep::readOnlyLook, path)) return false;
  const DiskCalls& next = seamOf(self).wrapped;
  return next.isReadOnly(next, path);
}

// Following links, it is the look before a file is opened.
NameStatus status(const DiskCalls& self, const std::string& path, bool followLinks) {
  // The flag also decides the kind: a look that follows links counts among the read steps, while
  // one at the name itself counts among the others, so each is reached by a different watch.
  if (fails(self, followLinks ? FileStep::look : FileStep::nameStatus, path)) return failedStatus();
  const DiskCalls& next = seamOf(self).wrapped;
  return next.status(next, path, followLinks);
}

FileTimes times(const DiskCalls& self, const std::string& path) {
  if (fails(self, FileStep::times, path)) return FileTimes{failedStatus(), {}, {}};
  const DiskCalls& next = seamOf(self).wrapped;
  return next.times(next, path);
}

std::optional<std::string> readLink(const DiskCalls& self, const std::string& path) {
  if (fails(self, FileStep::linkRead, path)) return std::nullopt;
  const DiskCalls& next = seamOf(self).wrapped;
  return next.readLink(next, path);
}

NameLook lookAtName(const DiskCalls& self, const std::string& path) {
  if (fails(self, FileStep::nameLook, path)) return NameLook{NameKind::unknown, failedStepReason()};
  const DiskCalls& next = seamOf(self).wrapped;
  return next.lookAtName(next, path);
}

std::string workingFolder(const DiskCalls& self) {
  // There is no path to record for this step, and a failure is reported as an empty folder name.
  if (fails(self, FileStep::workingFolder, {})) return {};
  const DiskCalls& next = seamOf(self).wrapped;
  return next.workingFolder(next);
}

InstanceLockResult lock(const DiskCalls& self, Disk& disk, const std::string& path) {
  // The failure comes before the wrapped table tries for the lock, so the disk is left holding
  // nothing new.
  if (fails(self, FileStep::lock, path))
    return InstanceLockResult{InstanceLock::unavailable, LockObstacle::cannotOpen, failedStepReason()};
  const DiskCalls& next = seamOf(self).wrapped;
  return next.lock(next, disk, path);
}

ChangeResult heldLockStillNamed(const DiskCalls& self, const Disk& disk) {
  const std::string path = disk.heldLock ? disk.heldLock->path : std::string();
  // The step is counted and recorded even when no lock is held, because fails is evaluated first.
  // Without a held lock there is no problem to report, so the call goes on to the wrapped table
  // even if it was chosen to fail.
  if (fails(self, FileStep::lockStillNamed, path) && disk.heldLock)
    return heldLockProblem(path, LockNamed::cannotCheck, failedStepReason());
  const DiskCalls& next = seamOf(self).wrapped;
  return next.heldLockStillNamed(next, disk);
}

// A look that fails finds no copy holding the lock, as the system's does.
bool lockHeldElsewhere(const DiskCalls& self, const std::string& path) {
  if (fails(self, FileStep::lockLook, path)) return false;
  const DiskCalls& next = seamOf(self).wrapped;
  return next.lockHeldElsewhere(next, path);
}

// The values 0, 1 and 2 index the three entries of watches_, so a new StepKind needs a larger
// array.
std::size_t indexOf(StepKind kind) { return static_cast<std::size_t>(kind); }

}  // namespace

StepKind kindOf(FileStep step) {
  switch (step) {
    case FileStep::create:
    case FileStep::write:
    case FileStep::flush:
    case FileStep::rename:
    case FileStep::remove:
    case FileStep::folderFlush: return StepKind::change;
    case FileStep::look:
    case FileStep::open:
    case FileStep::status:
    case FileStep::read: return StepKind::read;
    // Closes, name looks, times, links and lock steps end up here, and so would a new FileStep
    // without a case above. Such steps do not run beforeStep.
    default: return StepKind::other;
  }
}

std::string stepName(FileStep step) {
  // Without a default label, a compiler that checks switches over enums can point out a step that
  // has no name.
  switch (step) {
    case FileStep::create: return "create";
    case FileStep::write: return "write";
    case FileStep::flush: return "flush";
    case FileStep::rename: return "rename";
    case FileStep::remove: return "remove";
    case FileStep::folderFlush: return "folder flush";
    case FileStep::look: return "look";
    case FileStep::open: return "open";
    case FileStep::status: return "status";
    case FileStep::read: return "read";
    case FileStep::close: return "close";
    case FileStep::nameStatus: return "name status";
    case FileStep::times: return "times";
    case FileStep::linkRead: return "link read";
    case FileStep::nameLook: return "name look";
    case FileStep::readOnlyLook: return "read-only look";
    case FileStep::workingFolder: return "working folder";
    case FileStep::lock: return "lock";
    case FileStep::lockStillNamed: return "lock still named";
    case FileStep::lockLook: return "lock look";
  }
  return "unknown";
}

// The table's entries are given by position, so they must keep the order of the members of
// DiskCalls. Some share a signature, such as remove and flushFolder, and swapping those would
// still compile. The table holds this object's address, which is why a seam cannot be copied, and
// the wrapped table is kept by reference and must outlive it.
FaultSeam::FaultSeam(const DiskCalls& wrappedCalls)
    : wrapped(wrappedCalls),
      calls_{this,
             lastFailure,
             openForReading,
             describeOpened,
             read,
             closeForReading,
             createExclusive,
             write,
             flush,
             close,
             rename,
             remove,
             flushFolder,
             isReadOnly,
             status,
             times,
             readLink,
             lookAtName,
             workingFolder,
             lock,
             heldLockStillNamed,
             lockHeldElsewhere} {}

void FaultSeam::failStepNumber(StepKind kind, int number) {
  // Replacing the whole watch restarts the count at 0 and drops the earlier record of this kind;
  // the watches on the other kinds go on.
  watches_[indexOf(kind)] = Watch{true, number, false, 0, {}};
}

// With number 3, steps 1 and 2 pass and every later one fails; with 0, none fails and the steps
// are only recorded.
void FaultSeam::failStepsFrom(StepKind kind, int number) { watches_[indexOf(kind)] = Watch{true, number, true, 0, {}}; }

// The reference shows the live record: it grows with further steps and is emptied by resetSteps or
// a new watch on the kind, so copy it to keep it.
const std::vector<StepRecord>& FaultSeam::recordedSteps(StepKind kind) const { return watches_[indexOf(kind)].record; }

// The names of open handles and the beforeStep hook are kept, so files still open go on being
// recorded by path.
void FaultSeam::resetSteps() { watches_ = {}; }

bool FaultSeam::stepFails(FileStep step, const std::string& path, const std::string& target) {
  const StepKind kind = kindOf(step);
  // The hook runs before the watch is consulted, so it also runs for kinds nobody watches and for
  // a step about to fail. If it makes change or read calls through this same seam, it is entered
  // again for them.
  if (beforeStep && kind != StepKind::other) beforeStep(StepRecord{step, path, target});
  Watch& state = watches_[indexOf(kind)];
  if (!state.watching) return false;
  state.record.push_back({step, path, target});
  ++state.counted;
  // With failing at 2, counts 1, 2 and 3 give pass, fail, pass, or pass, fail, fail when onwards
  // is set. The test for more than 0 is what makes 0 record only; without it, onwards with 0 would
  // fail every step.
  return state.failing > 0 && (state.onwards ? state.counted >= state.failing : state.counted == state.failing);
}

Disk diskThrough(FaultSeam& seam) {
  Disk disk = accountsDisk();
  // The disk points at the table inside the seam, so the seam must outlive the disk.
  disk.calls = &seam.calls();
  return disk;
}

Host hostThrough(FaultSeam& seam) {
  Host host = accountsHost();
  // Only the disk's calls are replaced; the rest of the host stays as accountsHost gives it. Here
  // too the seam must outlive the result.
  host.disk.calls = &seam.calls();
  return host;
}
