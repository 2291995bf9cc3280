#include <cstdio>
#include <cstdlib>

#include "terminal/clear_screen.h"
#include "terminal/clear_screen_platform.h"

void clearConsoleWindow(Console& console) {
  // Everything written so far must reach the window before CLS wipes it.
  console.out.flush();
  std::fflush(stdout);
  [[maybe_unused]] const int ignored = std::system("CLS");
}
