/*
 * Binds the program's console to the process's own standard streams.
 */
#include "console/console.h"

#include <iostream>

#include "console/clear_screen.h"

Console standardConsole() {
  std::cin.tie(&std::cout);
  return Console{std::cin, std::cout, standardOutputIsTerminal()};
}
