// A rewritten ledger keeps its mode, and its owner when run as root: when
// the system refuses to give the new file either (made to fail under
// strace), the change is refused with the reason and nothing changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "terminal/message.h"

namespace fs = std::filesystem;

namespace {

TEST(KeptPermissions, AModeOrOwnerThatCannotBeKeptRefusesTheChange) {
  if (programIsWindows() || std::system("strace -V >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs strace and the Linux program";
  const struct {
    const char* call;
    const char* reason;
    bool onlyAsRoot;
  } cases[] = {
      {"fchmod", "its permissions could not be kept", false},
      {"fchown", "its owner could not be kept", true},
  };
  const std::string ledger = "1 01/15/07 Pay t 50\n" + screens::emptyLedger;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    if (c.onlyAsRoot && geteuid() != 0) continue;
    const TempFolder folder;
    folder.write("current.txt", ledger);
    fs::permissions(folder.path() / "current.txt", fs::perms(0664));
    folder.write("monthtrans.txt", screens::emptyMonthlyList);
    folder.write("input", "3\nbus w -10\n7\n");
    const std::string command = "cd '" + folder.path().string() + "' && strace -f -o /dev/null -e trace=" + c.call +
                                " -e inject=" + c.call + ":error=EPERM '" + programPath() + "' < input > output 2>&1";
    std::system(command.c_str());
    const std::string output = folder.read("output");
    EXPECT_NE(output.find(wrapMessage("current.txt.new could not be created: " + std::string(c.reason) +
                                      ": Operation not permitted; the transaction was not added.\n")),
              std::string::npos)
        << output;
    EXPECT_EQ(folder.read("current.txt"), ledger);
    EXPECT_EQ(fs::status(folder.path() / "current.txt").permissions(), fs::perms(0664));
    EXPECT_FALSE(folder.has("current.txt.new"));
  }
}

}  // namespace
