#include "terminal/change_command.h"

#include <string>

#include "files/file_replace.h"
#include "files/name_entry.h"
#include "files/pending_list.h"
#include "ledger/ledger_paths.h"
#include "ledger/monthly_list.h"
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

// The README's section that tells how a new household begins.
constexpr std::string_view startingSection = "Quick start";

// Whether any of the accounts' files is there, a link that leads nowhere
// included: a start without any may be one in the wrong folder.
bool accountsFound(Disk& disk) {
  return nameTaken(disk, currentLedgerPath) || nameTaken(disk, savingsLedgerPath) || nameTaken(disk, monthlyListPath);
}

// The folder the program was started in, as the system names it.
std::string workingFolder(Disk& disk) {
  const std::string folder = disk.calls->workingFolder(*disk.calls);
  return folder.empty() ? std::string("this folder") : folder;
}

}  // namespace

std::string noAccountsNotice(const std::string& folder) {
  return "No accounts were found in " + folder + ", so a new household starts here: see \"" +
         std::string(startingSection) + "\" in the README.\n";
}

std::string noAccountsNoticeHere(Disk& disk) {
  return accountsFound(disk) ? std::string() : noAccountsNotice(workingFolder(disk));
}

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

std::string afterFailedChange(const FileProblem& problem, std::string_view notDone) {
  if (!problem.recorded) return "; " + std::string(notDone) + ".\n";
  return "; the change is recorded in " + pendingReplacementsPath + " and will be completed at the next start.\n";
}
