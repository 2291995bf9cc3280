#pragma once

// What each platform's file (clear_screen_posix.cpp, clear_screen_windows.cpp)
// gives clear_screen.cpp.
#include "terminal/console.h"

// Clears the console window the console writes to, whatever it shows now.
void clearConsoleWindow(Console& console);
