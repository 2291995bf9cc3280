// A report paused on its output, its reader not reading, while the menu in
// the same folder posts a transfer: the report holds no file open, so the
// menu's rewrite of both ledgers goes through (on Windows too, under Wine,
// where an open file cannot be replaced).
#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/household.h"

namespace {

using ReportBesideMenu = Household;

// Starts `accounts report` with the arguments in the folder, its standard
// output the write end of a pipe whose read end is returned.
pid_t startReport(const std::filesystem::path& folder, const std::vector<std::string>& arguments, int& output) {
  int ends[2];
  if (::pipe(ends) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    if (::dup2(ends[1], STDOUT_FILENO) < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
    std::vector<std::string> command = programCommand();
    command.push_back("report");
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(ends[1]);
  output = ends[0];
  return child;
}

std::string readSome(int output, std::size_t most) {
  std::string text(most, '\0');
  const ssize_t got = ::read(output, text.data(), most);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

TEST_F(ReportBesideMenu, ATransferGoesThroughWhileAReportIsPausedOnItsOutput) {
  // Two thousand types over ten years of months make a CSV of some 280 KB,
  // far more than a pipe holds, so the report stops on its output.
  std::string current;
  for (int i = 1; i <= 2000; ++i) current += std::to_string(i) + " 01/15/07 t" + std::to_string(i) + " t 2\n";
  given(screens::ledgerFile(current), screens::emptyLedger);
  int output = -1;
  const pid_t report = startReport(folder.path(), {"--csv", "--from", "2000-01", "--to", "2009-12"}, output);
  ASSERT_GT(report, 0);
  // The report has read its file once it prints.
  const std::string start = readSome(output, 64);
  ASSERT_TRUE(start.starts_with("type,2000-01,")) << start;

  const ProgramRun run = this->run("1\n7\n");
  EXPECT_NE(run.output.find(screens::transferredTo(1000)), std::string::npos) << run.output;
  const std::string transfer = " Trans A ";
  expectLedgers(screens::ledgerFile(current + "2001 " + dayText() + transfer + "-1000\n"),
                screens::ledgerFile("1 " + dayText() + transfer + "1000\n"));

  std::string csv = start;
  for (std::string piece; !(piece = readSome(output, 65536)).empty();) csv += piece;
  ::close(output);
  int status = 0;
  ASSERT_EQ(::waitpid(report, &status, 0), report);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GT(csv.size(), 200'000u);
  // The figures from before the transfer: 2000 transactions of 2.
  EXPECT_NE(csv.find("\r\nnet change,"), std::string::npos);
  EXPECT_TRUE(csv.ends_with(",4000.00\r\n"));
}

}  // namespace
