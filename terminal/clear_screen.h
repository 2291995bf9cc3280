#pragma once

#include "terminal/console.h"

// Clears the console window. Output that goes to a file or a pipe is left
// alone, so it holds only the program's own text.
void clearScreen(Console& console);
