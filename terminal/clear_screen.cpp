// Clearing the console is platform-specific: Windows has the "CLS" command,
// other systems understand the standard terminal control sequence.
#include "terminal/clear_screen.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#else
#include <unistd.h>
#endif

bool standardOutputIsTerminal() {
#ifdef _WIN32
  // Only a console window has a console mode; _isatty would also say yes for
  // the NUL device and other character devices.
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
#else
  return ::isatty(STDOUT_FILENO) != 0;
#endif
}

void clearScreen(Console& console) {
  if (!console.isTerminal) return;
#ifdef _WIN32
  // Everything written so far must reach the window before CLS wipes it.
  console.out.flush();
  std::fflush(stdout);
  [[maybe_unused]] const int ignored = std::system("CLS");
#else
  // Cursor home, clear the screen, clear the scroll-back.
  console.out << "\x1b[H\x1b[2J\x1b[3J" << std::flush;
#endif
}
