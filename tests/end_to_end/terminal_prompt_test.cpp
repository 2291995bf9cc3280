#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/expected_screens.h"
#include "support/program_runner.h"

namespace {

// The program on the other side of a pseudo-terminal, as a user sees it.
struct TerminalSession {
  pid_t child = -1;
  int terminal = -1;
  std::string seen;
  bool hung = false;

  TerminalSession() = default;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  ~TerminalSession() {
    if (child > 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    }
    if (terminal >= 0) ::close(terminal);
  }

  // Reads the next piece of what the program shows; false once the program
  // has closed the terminal, or if it shows nothing for a minute (a hang).
  bool readMore() {
    pollfd ready{terminal, POLLIN, 0};
    if (::poll(&ready, 1, 60000) <= 0) {
      hung = true;
      return false;
    }
    char buffer[4096];
    const ssize_t count = ::read(terminal, buffer, sizeof buffer);
    if (count <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(count));
    return true;
  }

  bool waitFor(const std::string& text) {
    while (seen.find(text) == std::string::npos)
      if (!readMore()) return false;
    return true;
  }

  bool type(std::string_view text) const {
    return ::write(terminal, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }

  // Reads the rest of the output and returns the exit status, or -1.
  int waitForEnd() {
    while (readMore()) {
    }
    if (hung) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    child = -1;
    return !hung && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

void startOnTerminal(TerminalSession& session, const TempFolder& folder) {
  std::vector<std::string> command = programCommand();
  session.child = ::forkpty(&session.terminal, nullptr, nullptr, nullptr);
  if (session.child == 0) {
    std::vector<char*> argv;
    for (auto& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (::chdir(folder.path().c_str()) == 0) ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
}

// On a terminal the program also clears the screen, so only the texts are
// looked for.
TEST(TerminalPrompt, TheMenuPromptIsVisibleBeforeAnyInputIsSent) {
  // A pseudo-terminal is a POSIX device; a Windows console is another matter.
  if (programIsWindows()) GTEST_SKIP();
  const TempFolder folder;
  folder.write("current.txt", screens::emptyLedger);
  folder.write("savings.txt", screens::emptyLedger);
  TerminalSession session;
  startOnTerminal(session, folder);
  ASSERT_GT(session.child, 0);

  ASSERT_TRUE(session.waitFor("Your selection is: ")) << session.seen;
  ASSERT_TRUE(session.type("7\n"));
  EXPECT_EQ(session.waitForEnd(), 1) << session.seen;
  EXPECT_NE(session.seen.find("Ending Program... "), std::string::npos) << session.seen;
}

}  // namespace
