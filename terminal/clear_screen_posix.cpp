#include "terminal/clear_screen.h"
#include "terminal/clear_screen_platform.h"

void clearConsoleWindow(Console& console) {
  // Cursor home, clear the screen, clear the scroll-back.
  console.out << "\x1b[H\x1b[2J\x1b[3J" << std::flush;
}
