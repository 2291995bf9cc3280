#pragma once

#include <ostream>
#include <string_view>

#include "files/disk.h"
#include "files/file_problem.h"
#include "files/instance_lock.h"
#include "text/shown_text.h"

// What the menu says when another copy holds the accounts, and what a
// command that would change them says too.
inline constexpr std::string_view alreadyOpenMessage =
    "The accounts are already open in another window; close it first.\n";

// What a command that changes files does before it reads them, as a start
// does: takes the lock with `takeLock` (held until the process ends), then
// completes a change of several files that a crash or a failure cut short.
// True when the command may go on. Otherwise it has said on `err` why not,
// `command` ("accounts add") naming what refused, and nothing was changed
// by the command; a waiting change it could not complete is named.
[[nodiscard]] bool openForChange(Disk& disk, LockTaker takeLock, std::ostream& err, Charset charset,
                                 std::string_view command);

// What follows the problem of a change that failed, up to the line's end:
// `notDone` ("the transaction was not added") when nothing was changed, or,
// when the change was already recorded in the waiting list, that it is made
// and completed at the next start.
std::string afterFailedChange(const FileProblem& problem, std::string_view notDone);

// What a start says above the menu when the folder holds none of the
// accounts' files, not even as a link: started in the wrong folder, the
// program would otherwise begin a new household there without a word.
std::string noAccountsNotice(const std::string& folder);
// The same for the working folder, or nothing when it holds one of them: for
// a start, and for a command that adds, which would begin the household too.
std::string noAccountsNoticeHere(Disk& disk);
