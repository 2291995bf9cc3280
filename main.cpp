#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "console/command_line.h"
#include "console/program.h"
#include "console/subcommands.h"
#include "host/host.h"
#include "terminal/console.h"
#include "terminal/message.h"
#include "terminal/output_kind.h"

// The commands and the menu say themselves what memory they could not have;
// this is the last net, for what runs around them.
int main(int argc, char* argv[]) {
  try {
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const Charset charset = terminalCharset();
    Host host = accountsHost();
    if (const auto status = answerOnStandardStreams(host, arguments, programSubcommands(), charset)) return *status;
    Console console = standardConsole(charset);
    return startProgram(console, host);
  } catch (const std::bad_alloc&) {
    showMessage(std::cerr, defaultCharset(),
                "accounts: there is " + notEnoughMemoryFor("what the program needs to run") + ".\n");
    return programExitStatus;
  }
}
