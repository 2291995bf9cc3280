#include <iostream>
#include <string_view>
#include <vector>

#include "console/command_line.h"
#include "console/program.h"
#include "export/export.h"
#include "report/report.h"
#include "terminal/console.h"

namespace {

// Words on the command line that run a task of their own instead of the
// menu, one line each: {"name", run, "what it does"}.
const std::vector<Subcommand> subcommands = {
    {"report", runReport, reportSummary},
    {"export", runExport, exportSummary},
};

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (const auto status = answerCommandLine(arguments, subcommands, std::cout, std::cerr)) return *status;
  Console console = standardConsole();
  return startProgram(console);
}
