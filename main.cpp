#include <iostream>
#include <string_view>
#include <vector>

#include "console/command_line.h"
#include "console/program.h"
#include "console/subcommands.h"
#include "ledger/host.h"
#include "terminal/console.h"
#include "terminal/output_kind.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const Charset charset = terminalCharset();
  Host host = accountsHost();
  if (const auto status = answerOnStandardStreams(host.disk, arguments, programSubcommands(), charset)) return *status;
  Console console = standardConsole(charset);
  return startProgram(console, host);
}
