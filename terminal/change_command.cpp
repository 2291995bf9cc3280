#include "terminal/change_command.h"

#include <string>

#include "files/file_replace.h"
#include "files/pending_list.h"
#include "terminal/message.h"

namespace {

// Why a waiting change stops the command: it is still recorded, for the next
// start to complete, or the list is not one the program may use.
std::string waitingChangeRefusal(const FileProblem& problem, std::string_view command) {
  const std::string refused = std::string(command) + ": " + problem.describe() + ".\n";
  if (!problem.recorded)
    return refused + "Nothing was done with " + pendingReplacementsPath +
           " and nothing was changed; see what it holds and remove it.\n";
  return refused + "That change waits in " + pendingReplacementsPath +
         " to be completed, so nothing else was changed; start the program once the cause is gone.\n";
}

}  // namespace

bool openForChange(Disk& disk, LockTaker takeLock, std::ostream& err, Charset charset, std::string_view command) {
  const InstanceLockResult lock = takeLock(disk, instanceLockPath);
  if (lock.state == InstanceLock::heldElsewhere) {
    showMessage(err, charset, alreadyOpenMessage);
    return false;
  }
  if (lock.state != InstanceLock::taken) {
    showMessage(err, charset, std::string(command) + ": " + lockUnavailableMessage(instanceLockPath, lock));
    return false;
  }
  if (const ChangeResult unfinished = finishPendingReplacements(disk); unfinished.failed()) {
    showMessage(err, charset, waitingChangeRefusal(unfinished.problem(), command));
    return false;
  }
  return true;
}
