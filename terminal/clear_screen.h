#pragma once

#include "terminal/console.h"

// Clears the console window the console writes to, whatever it shows now:
// the standard terminal control sequence, or Windows' CLS command
// (platform_posix.cpp, platform_windows.cpp).
void clearConsoleWindow(Console& console);

// Clears the console window. Output that goes to a file or a pipe is left
// alone, so it holds only the program's own text.
inline void clearScreen(Console& console) {
  if (console.isTerminal) clearConsoleWindow(console);
}
