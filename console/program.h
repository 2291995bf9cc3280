#pragma once

#include "console/console.h"

// The program's life: welcome banner and loading bar, the start-up month
// check, the main menu, and the closing sequence. None of these returns: the
// process ends only through endProgram, always with exit status 1.
[[noreturn]] void startProgram(Console& console);
[[noreturn]] void runMainMenu(Console& console);
[[noreturn]] void endProgram(Console& console);

// The closing messages and pauses, without ending the process.
void showClosingSequence(Console& console);

inline constexpr int programExitStatus = 1;
