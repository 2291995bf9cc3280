#pragma once

#include <functional>
#include <sstream>
#include <string_view>
#include <vector>

#include "console/command_line.h"
#include "files/instance_lock.h"
#include "support/screen_fixture.h"

// A command run in the test process on the host, as the command line runs it.
using HostCommand = std::function<int(Host& host, std::span<const std::string_view> arguments, std::ostream& out,
                                      std::ostream& err, const OutputKind& outKind)>;

// A subcommand (such as `accounts report`) run in the test process, in the
// fixture's folder on the fixture's host: what it printed on its standard
// output and standard error, each this run's alone.
class SubcommandTest : public ScreenTest {
 protected:
  explicit SubcommandTest(ReadingCommand command)
      : command_([command](Host& host, std::span<const std::string_view> arguments, std::ostream& out,
                           std::ostream& err,
                           const OutputKind& outKind) { return command(host.disk, arguments, out, err, outKind); }) {}
  explicit SubcommandTest(HostCommand command) : command_(std::move(command)) {}

  // The exit status of a run with these arguments, its output stream being
  // of the given kind.
  int runCommand(std::vector<std::string_view> arguments, const OutputKind& outKind = {}) {
    commandOut.str("");
    commandErr.str("");
    return command_(host, arguments, commandOut, commandErr, outKind);
  }

  std::ostringstream commandOut;
  std::ostringstream commandErr;

 private:
  HostCommand command_;
};

// The lock file as the program leaves it, empty, without the lock: the
// process's lock would keep every later start or command in the same folder
// out. For a command that changes files, run one after another in a test.
InstanceLockResult makeLockFileOnly(Disk& disk, const std::string& path);

// A command that changes files, which takes the lock with the taker it is given.
using ChangingCommand = int (*)(Host& host, std::span<const std::string_view> arguments, std::ostream& out,
                                std::ostream& err, const OutputKind& outKind, LockTaker takeLock);

// The command run as one after another in a test's folder: the lock file
// made, the lock not held.
inline HostCommand withLockFileOnly(ChangingCommand command) {
  return [command](Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
                   const OutputKind& outKind) { return command(host, arguments, out, err, outKind, makeLockFileOnly); };
}

// A file as a command leaves it: byte for byte what the test laid when it is
// expected unchanged, and otherwise with the line ends the program writes.
inline std::string asLeft(const std::string& expected, const std::string& laid) {
  return expected == laid ? expected : withProgramLineEnds(expected);
}

// The in-process look at a lock a menu holds needs the POSIX lock, which a
// second handle in the same process cannot share.
#ifdef _WIN32
#define SKIP_WITHOUT_IN_PROCESS_LOCK() GTEST_SKIP() << "a Windows lock file is not opened twice by one process"
#else
#define SKIP_WITHOUT_IN_PROCESS_LOCK() static_cast<void>(0)
#endif
