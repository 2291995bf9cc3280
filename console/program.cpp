#include "console/program.h"

#include <filesystem>
#include <new>
#include <string>

#include "console/account_views.h"
#include "console/add_monthly_transaction.h"
#include "console/add_transaction.h"
#include "files/file_replace.h"
#include "files/instance_lock.h"
#include "files/name_entry.h"
#include "ledger/data_files.h"
#include "ledger/ledger_paths.h"
#include "ledger/monthly_list.h"
#include "monthly/month_check.h"
#include "terminal/change_command.h"
#include "terminal/clear_screen.h"
#include "terminal/message.h"
#include "terminal/pause.h"
#include "terminal/separators.h"
#include "text/shown_text.h"

namespace {

void printMainMenu(std::ostream& out) {
  out << "Main Menu:" << '\n'
      << tableSeparator << "Please Select ONE of the Following Options \n \n"
      << "1: View Current Account \n"
      << "2: View Savings Account \n"
      << "3: Add a Transaction to the Current Account \n"
      << "4: Add a monthly transaction \n"
      << "5: display wife's transactions \n"
      << "6: display Your transactions \n"
      << "7: End Program \n"
      << tableSeparator << "Your selection is: ";
}

// A selection that cannot be read, at the end of input too, counts as 0.
int readSelection(std::istream& in) {
  int selection = 0;
  if (!(in >> selection)) selection = 0;
  return selection;
}

// Nothing was opened or saved, so there is no closing sequence: the reason is
// the last thing on the screen.
int refuseToStart(Console& console, const InstanceLockResult& lock) {
  console.out << '\n';
  showMessage(console, lock.state == InstanceLock::heldElsewhere ? std::string(alreadyOpenMessage)
                                                                 : lockUnavailableMessage(instanceLockPath, lock));
  timedPause(console, Pause::refusal);
  console.out.flush();
  return programExitStatus;
}

// What a selection of the menu holds in memory, named when memory runs out.
std::string heldBy(int selection) {
  switch (selection) {
    case 2: return savingsLedgerPath;
    case 4: return monthlyListPath;
    default: return currentLedgerPath;
  }
}

// Memory ran out part-way: the program ends at once, with the reason the last
// thing on the screen. Each file was replaced whole or not at all, so nothing
// is half written.
int endForWantOfMemory(Console& console, const std::string& what) {
  console.out << '\n';
  showMessage(console, memoryRanOutNotice(what));
  console.out.flush();
  return programExitStatus;
}

// Runs one selection of the menu; false when it ends the program.
bool runSelection(Console& console, Host& host, int selection) {
  switch (selection) {
    case 1: viewCurrentAccount(console, host); return true;
    case 2: viewSavingsAccount(console, host); return true;
    case 3: addTransaction(console, host); return true;
    case 4: addMonthlyTransaction(console, host); return true;
    case 5: listPersonTransactions(console, host, Person::wife); return true;
    case 6: listPersonTransactions(console, host, Person::accountHolder); return true;
    case 7: endProgram(console); return false;
    default:
      console.out << "!!!Please enter a correct Value Next Time!!! \n The Application Will Now END.\n";
      timedPause(console, Pause::wrongSelection);
      endProgram(console);
      return false;
  }
}

}  // namespace

std::string unfinishedChangeNotice(const FileProblem& problem) {
  if (!problem.recorded) return problem.describe() + ".\nNothing was done with it; see what it holds and remove it.\n";
  return problem.describe() + ".\nThat change is recorded in " + pendingReplacementsPath +
         " and will be completed at the next start; until then " + shownText(problem.path) +
         " is not changed and no transfer is made.\n";
}

std::string memoryRanOutNotice(const std::string& what) {
  return "There is " + notEnoughMemoryFor(what) +
         ", so the program ends. Every file is whole, as it was or as the last change left it; a change " +
         "recorded in " + pendingReplacementsPath + " is completed at the next start.\n";
}

int startProgram(Console& console, Host& host, LockTaker takeLock) {
  clearScreen(console);
  console.out << "Welcome to Tobrin's Accounts Management Program \n" << welcomeSeparator << "Loading Please Wait \n";
  timedPause(console, Pause::loadingBar);
  clearScreen(console);
  const InstanceLockResult lock = takeLock(host.disk, instanceLockPath);
  if (lock.state != InstanceLock::taken) return refuseToStart(console, lock);
  try {
    std::string notices = noAccountsNoticeHere(host.disk);
    if (const ChangeResult unfinished = finishPendingReplacements(host.disk); unfinished.failed())
      notices += unfinishedChangeNotice(unfinished.problem());
    checkMonthsSinceLastOpen(console, host, notices);
  } catch (const std::bad_alloc&) {
    // The start holds the current account and the monthly list to post them.
    return endForWantOfMemory(console, currentLedgerPath + " and " + monthlyListPath);
  }
  return runMainMenu(console, host);
}

int runMainMenu(Console& console, Host& host) {
  while (true) {
    printMainMenu(console.out);
    const int selection = readSelection(console.in);
    console.out << '\n';
    try {
      if (!runSelection(console, host, selection)) return programExitStatus;
    } catch (const std::bad_alloc&) {
      return endForWantOfMemory(console, heldBy(selection));
    }
  }
}

void endProgram(Console& console) {
  clearScreen(console);
  console.out << closingSeparator << "Saving Your Accounts... \n";
  timedPause(console, Pause::saving);
  console.out << "Closing Your Accounts... \n";
  timedPause(console, Pause::closing);
  console.out << "Ending Program... \n";
  timedPause(console, Pause::ending);
  console.out << '\n' << std::flush;
}
