#include "console/console.h"
#include "console/program.h"

int main() {
  Console console = standardConsole();
  startProgram(console);
}
