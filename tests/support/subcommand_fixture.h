#pragma once

#include <sstream>
#include <string_view>
#include <vector>

#include "console/command_line.h"
#include "support/screen_fixture.h"

// A subcommand (such as `accounts report`) run in the test process, in the
// fixture's folder on the fixture's host: what it printed on its standard
// output and standard error, each this run's alone.
class SubcommandTest : public ScreenTest {
 protected:
  explicit SubcommandTest(decltype(Subcommand::run) command) : command_(command) {}

  // The exit status of a run with these arguments, its output stream being
  // of the given kind.
  int runCommand(std::vector<std::string_view> arguments, const OutputKind& outKind = {}) {
    commandOut.str("");
    commandErr.str("");
    return command_(host.disk, arguments, commandOut, commandErr, outKind);
  }

  std::ostringstream commandOut;
  std::ostringstream commandErr;

 private:
  decltype(Subcommand::run) command_;
};
