// Clearing the console is platform-specific: Windows has the "CLS" command,
// other systems understand the standard terminal control sequence.
#include "console/clear_screen.h"

#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#include <stdio.h>
#else
#include <unistd.h>
#endif

bool standardOutputIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stdout)) != 0;
#else
  return ::isatty(STDOUT_FILENO) != 0;
#endif
}

void clearScreen(Console& console) {
  if (!console.isTerminal) return;
#ifdef _WIN32
  console.out.flush();
  [[maybe_unused]] const int ignored = std::system("CLS");
#else
  // Cursor home, clear the screen, clear the scroll-back.
  console.out << "\x1b[H\x1b[2J\x1b[3J" << std::flush;
#endif
}
