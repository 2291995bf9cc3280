// The lock that keeps a second copy out, in the folders it meets: a lock
// file that may only be read (read-only, or another user's in a shared
// folder) still guards, and where no lock can be had at all (a folder, a
// link, a pipe in its place, a folder that cannot be written) the program
// says why and what to do, and ends without touching a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "terminal/message.h"

namespace fs = std::filesystem;

namespace {

const std::string oneLine = "1 01/15/07 Trans A -300\n" + screens::emptyLedger;
const std::string alreadyOpen = "\nThe accounts are already open in another window; close it first.\n";

std::string cannotBeOpened(const std::string& why, const std::string& whatToDo) {
  const std::string message =
      wrapMessage("The accounts cannot be opened safely: accounts.lock " + why +
                  ", so a second copy could not be kept out.\n" + whatToDo + " Nothing was changed.\n");
  return "\n" + message;
}

// Who runs a copy: whoever runs the tests; the user nobody (for which the
// tests must run as root); or someone whom a file's mode binds: nobody when
// the tests run as root, whom no mode binds, else whoever runs them.
enum class Runner { tester, nobody, notRoot };

std::optional<ProgramStart::User> nobody() {
  if (::geteuid() != 0) return std::nullopt;
  const passwd* entry = ::getpwnam("nobody");
  if (entry == nullptr) return std::nullopt;
  return ProgramStart::User{entry->pw_uid, entry->pw_gid};
}

// Whether nobody may run the program where it was built.
bool nobodyCanRunTheProgram(const ProgramStart::User& user) {
  const std::string program = programCommand().front();
  const pid_t child = ::fork();
  if (child == 0) {
    const bool allowed = ::setgid(user.group) == 0 && ::setuid(user.id) == 0 && ::access(program.c_str(), X_OK) == 0;
    ::_exit(allowed ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct LockCase {
  std::string name;
  // Puts something in the lock file's place, or leaves it free.
  std::function<void(const fs::path& folder)> prepare;
  Runner first;
  // For a lock that can be taken: who runs the second copy, which is refused
  // while the first runs. Unset when no lock can be had: the first copy is
  // then refused with the message.
  std::optional<Runner> second;
  std::string refusal;
  bool sharedFolder = true;  // the folder may be written by everyone, as a shared one
  bool posixOnly = true;     // links, pipes, modes and other users are tried on POSIX only
};

void makeLockFile(const fs::path& folder, fs::perms perms) {
  const fs::path lock = folder / "accounts.lock";
  std::ofstream(lock).close();
  fs::permissions(lock, perms);
}

// A row shows as its name in test listings.
void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }

std::vector<LockCase> lockCases() {
  using enum fs::perms;
  const auto readOnly = [](const fs::path& folder) { makeLockFile(folder, owner_read | group_read | others_read); };
  const auto testersOwn = [](const fs::path& folder) {
    makeLockFile(folder, owner_read | owner_write | group_read | others_read);
  };
  return {
      {"ReadOnlyLockFile", readOnly, Runner::notRoot, Runner::notRoot, ""},
      {"AnotherUsersLockFileHeldByItsOwner", testersOwn, Runner::tester, Runner::nobody, ""},
      {"AnotherUsersLockFileHeldByAReader", testersOwn, Runner::nobody, Runner::tester, ""},
      {"FolderInItsPlace", [](const fs::path& folder) { fs::create_directory(folder / "accounts.lock"); },
       Runner::tester, std::nullopt, cannotBeOpened("is a folder", "Move that folder away, then start again."), true,
       false},
      {"LinkToAPlainFile",
       [](const fs::path& folder) {
         std::ofstream(folder / "elsewhere.lock");
         fs::create_symlink(folder / "elsewhere.lock", folder / "accounts.lock");
       },
       Runner::tester, std::nullopt, cannotBeOpened("is a symbolic link", "Remove the link, then start again.")},
      {"LinkToNothing", [](const fs::path& folder) { fs::create_symlink("gone.lock", folder / "accounts.lock"); },
       Runner::tester, std::nullopt, cannotBeOpened("is a symbolic link", "Remove the link, then start again.")},
      {"NamedPipeInItsPlace", [](const fs::path& folder) { ::mkfifo((folder / "accounts.lock").c_str(), 0644); },
       Runner::tester, std::nullopt, cannotBeOpened("is not a plain file", "Remove it, then start again.")},
      {"LockFileNobodyMayRead", [](const fs::path& folder) { makeLockFile(folder, none); }, Runner::nobody,
       std::nullopt,
       cannotBeOpened("could not be opened: Permission denied",
                      "Make it readable for you, or remove it, then start again.")},
      {"NoLockFileInAFolderThatMayNotBeWritten", [](const fs::path&) {}, Runner::nobody, std::nullopt,
       cannotBeOpened("could not be created: Permission denied", "Start the program in a folder you may write to."),
       false},
  };
}

class LockFile : public ::testing::TestWithParam<LockCase> {
 protected:
  void SetUp() override {
    const LockCase& c = GetParam();
    if (programIsWindows() && c.posixOnly) GTEST_SKIP() << "links, pipes, modes and other users are POSIX here";
    const bool asRoot = ::geteuid() == 0;
    if (c.first == Runner::nobody || c.second == Runner::nobody || (asRoot && c.first == Runner::notRoot)) {
      other = nobody();
      if (!other) GTEST_SKIP() << "running a copy as another user needs the tests to run as root";
      if (!nobodyCanRunTheProgram(*other)) GTEST_SKIP() << "the user nobody may not run the program where it was built";
    }
    folder.write("current.txt", oneLine);
    folder.write("savings.txt", screens::emptyLedger);
    folder.write("monthtrans.txt", screens::emptyMonthlyList);
    if (c.sharedFolder) fs::permissions(folder.path(), fs::perms::all);
    c.prepare(folder.path());
  }

  ProgramStart startAs(Runner runner, std::optional<std::string> input = std::nullopt) const {
    ProgramStart start{std::move(input)};
    if (runner == Runner::nobody || (runner == Runner::notRoot && ::geteuid() == 0)) start.user = other;
    return start;
  }

  TempFolder folder;
  std::optional<ProgramStart::User> other;
};

TEST_P(LockFile, KeepsASecondCopyOutOrSaysWhyItCannot) {
  const LockCase& c = GetParam();
  const std::string listingBefore = folder.listing();
  if (!c.second) {
    RunningProgram refused(folder.path(), startAs(c.first, "3\nRent\nt\n-5\n7\n"));
    const ProgramRun run = refused.wait(60);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, screens::loading() + c.refusal);
    EXPECT_EQ(folder.listing(), listingBefore);
    EXPECT_EQ(folder.read("current.txt"), oneLine);
    return;
  }

  RunningProgram first(folder.path(), startAs(c.first));
  ASSERT_TRUE(first.waitForOutputEnding(screens::menuAwaitingAnswer()));
  const std::string listingWhileOpen = folder.listing();
  RunningProgram second(folder.path(), startAs(*c.second, "3\nRent\nt\n-5\n7\n"));
  const ProgramRun refused = second.wait(60);
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.output, screens::loading() + alreadyOpen);
  EXPECT_EQ(folder.listing(), listingWhileOpen);
  EXPECT_EQ(folder.read("current.txt"), oneLine);

  first.type("7\n");
  const ProgramRun firstRun = first.wait(60);
  EXPECT_EQ(firstRun.exitStatus, 1);
  EXPECT_EQ(firstRun.output, screens::start(0) + screens::menu() + screens::closing());
}

INSTANTIATE_TEST_SUITE_P(InEveryKindOfFolder, LockFile, ::testing::ValuesIn(lockCases()),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return info.param.name; });

}  // namespace

namespace {

// Removing accounts.lock, or putting another file in its place, while a menu
// is open lets no second copy in: the folder is locked too, and the second
// copy leaves the folder as it finds it. The first copy's next change is
// refused, as it can no longer tell that no other copy writes (one that
// honours the lock file alone could have started), and the menu goes on.
TEST(LockFileRemoved, KeepsASecondCopyOutAndTheFirstCopyChangesNothingUntilItIsStartedAgain) {
  // The folder's lock and the check of the lock file held are POSIX's
  // (instance_lock.h); under Wine this test's own removal goes round the
  // Windows program's open handle.
  if (programIsWindows()) GTEST_SKIP() << "the folder is locked and the lock file checked on POSIX only";
  const struct {
    const char* name;
    bool putAnotherInItsPlace;
    std::string how;
  } cases[] = {{"removed", false, "was removed"}, {"replaced", true, "was replaced"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder folder;
    folder.write("current.txt", oneLine);
    folder.write("savings.txt", screens::emptyLedger);
    folder.write("monthtrans.txt", screens::emptyMonthlyList);
    RunningProgram first(folder.path(), ProgramStart{});
    ASSERT_TRUE(first.waitForOutputEnding(screens::menuAwaitingAnswer()));
    fs::remove(folder.path() / "accounts.lock");
    if (c.putAnotherInItsPlace) folder.write("accounts.lock", "");
    const std::string listingWhileOpen = folder.listing();

    RunningProgram second(folder.path(), ProgramStart{"3\nRent\nt\n-5\n7\n"});
    const ProgramRun refused = second.wait(60);
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.output, screens::loading() + alreadyOpen);
    EXPECT_EQ(folder.listing(), listingWhileOpen);

    first.type("3\nFood\nw\n-20\n7\n");
    const ProgramRun firstRun = first.wait(60);
    EXPECT_EQ(firstRun.exitStatus, 1);
    EXPECT_EQ(firstRun.output, screens::start(0) + screens::menu() + "Transaction Number: 2\n" + screens::typePrompt +
                                   screens::whoPrompt + screens::amountPrompt + "\n" +
                                   wrapMessage("accounts.lock " + c.how +
                                               " while the accounts were open, so another copy may have started and "
                                               "be writing; close this window and start again; the transaction was "
                                               "not added.\n") +
                                   screens::menu() + screens::closing());
    EXPECT_EQ(folder.read("current.txt"), oneLine);
    EXPECT_EQ(folder.listing(), listingWhileOpen);

    // Started again, the program takes the lock afresh and changes as usual.
    const ProgramRun again = runProgram(folder.path(), "3\nFood\nw\n-20\n7\n");
    EXPECT_EQ(again.exitStatus, 1);
    EXPECT_NE(folder.read("current.txt"), oneLine);
    EXPECT_TRUE(folder.has("accounts.lock"));
  }
}

// A lock file that was opened but cannot be looked at is reported as that,
// not as something else in the way. Only a fault from outside makes the
// system refuse that look: strace fails it (the look at the opened file is
// the second status call on accounts.lock, or the first fstat where the C
// library still makes that call).
TEST(LockFileStatus, AnOpenedLockFileThatCannotBeLookedAtIsReportedTruly) {
  if (programIsWindows()) GTEST_SKIP() << "strace runs Linux programs";
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  const TempFolder folder;
  folder.write("current.txt", oneLine);
  folder.write("savings.txt", oneLine);
  folder.write("monthtrans.txt", screens::emptyMonthlyList);
  folder.write("accounts.lock", "");  // left by an earlier start
  const std::string command = "cd '" + folder.path().string() +
                              "' && printf '7\\n' | strace -f -o /dev/null -P accounts.lock"
                              " -e inject=newfstatat:error=EIO:when=2 -e inject=fstat:error=EIO:when=1 '" +
                              programPath() + "' > shown.txt 2>/dev/null";

  ASSERT_NE(std::system(command.c_str()), -1);

  EXPECT_EQ(folder.read("shown.txt"), screens::loading() + cannotBeOpened("could not be checked: Input/output error",
                                                                          "Start the program again."));
  EXPECT_EQ(folder.read("current.txt"), oneLine);
  EXPECT_EQ(folder.listing(), "accounts.lock\ncurrent.txt\nmonthtrans.txt\nsavings.txt\nshown.txt\n");
}

}  // namespace
