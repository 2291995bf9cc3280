// Clearing the console is platform-specific: Windows has the "CLS" command,
// other systems understand the standard terminal control sequence
// (clear_screen_windows.cpp, clear_screen_posix.cpp).
#include "terminal/clear_screen.h"

#include "terminal/clear_screen_platform.h"

void clearScreen(Console& console) {
  if (console.isTerminal) clearConsoleWindow(console);
}
