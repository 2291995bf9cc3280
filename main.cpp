#include <iostream>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/program.h"
#include "report/report.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "report") {
    const std::vector<std::string_view> arguments(argv + 2, argv + argc);
    return runReport(arguments, std::cout, std::cerr);
  }
  Console console = standardConsole();
  startProgram(console);
}
