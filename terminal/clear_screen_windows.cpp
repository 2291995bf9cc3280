#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "terminal/clear_screen.h"
#include "terminal/clear_screen_platform.h"

bool standardOutputIsTerminal() {
  // Only a console window has a console mode; _isatty would also say yes for
  // the NUL device and other character devices.
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void clearConsoleWindow(Console& console) {
  // Everything written so far must reach the window before CLS wipes it.
  console.out.flush();
  std::fflush(stdout);
  [[maybe_unused]] const int ignored = std::system("CLS");
}
