#pragma once

#include <string>

#include "files/file_problem.h"
#include "files/instance_lock.h"
#include "host/host.h"
#include "terminal/console.h"

// The program's life: welcome banner and loading bar, the start-up month
// check, the main menu, and the closing sequence. Returns the exit status,
// always 1, whether the menu ended or the start was refused (another copy
// holds the accounts, or no lock can be had: it has shown why). The lock is
// taken with takeLock.
int startProgram(Console& console, Host& host, LockTaker takeLock = lockInstance);
// Runs the menu until a selection ends the program, and returns the exit status.
int runMainMenu(Console& console, Host& host);
// The closing sequence that every selection ending the program shows.
void endProgram(Console& console);

inline constexpr int programExitStatus = 1;

// What the program says when memory runs out while it holds `what` (a file,
// or the files a start posts to), before it ends with programExitStatus.
std::string memoryRanOutNotice(const std::string& what);

// What the start says above the menu about a change of several files that it
// could not complete or would not use.
std::string unfinishedChangeNotice(const FileProblem& problem);
