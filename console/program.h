#pragma once

#include <string>

#include "console/console.h"
#include "ledger/file_problem.h"

// The program's life: welcome banner and loading bar, the start-up month
// check, the main menu, and the closing sequence. The process ends through
// endProgram, always with exit status 1. Only a start that is refused (another
// copy holds the accounts, or no lock can be had) returns: it has shown why,
// and gives the exit status, 1.
int startProgram(Console& console);
// Neither of these returns.
[[noreturn]] void runMainMenu(Console& console);
[[noreturn]] void endProgram(Console& console);

// The closing messages and pauses, without ending the process.
void showClosingSequence(Console& console);

inline constexpr int programExitStatus = 1;

// What the start says above the menu about a change of several files that it
// could not complete or would not use.
std::string unfinishedChangeNotice(const FileProblem& problem);
