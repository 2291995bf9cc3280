/*
 * Runs answerCommandLine in the test process, with string streams for its two outputs, and checks
 * the status and both texts. No status means the program is to start; 0 answers help or version, 2
 * refuses the arguments, and a subcommand's status is passed on as it is. Expected usage comes
 * from usageText with the same subcommands, so a change of its wording need not be repeated in
 * each test.
 */
#include "console/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ledger/data_files.h"
#include "terminal/message.h"
#include "text/shown_text.h"

namespace {

struct Answer {
  std::optional<int> status;
  std::string out;
  std::string err;
};

Answer answer(std::vector<std::string_view> arguments, std::span<const Subcommand> subcommands = {}) {
  std::ostringstream out;
  std::ostringstream err;
  Host host = accountsHost();
  const auto status = answerCommandLine(host, arguments, subcommands, out, err);
  return Answer{status, out.str(), err.str()};
}

// A line end closing the text adds no empty line: "a\n\nb\n" gives a, an empty line and b.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> split;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) split.push_back(line);
  return split;
}

TEST(CommandLine, WithoutArgumentsTheProgramStarts) {
  const Answer none = answer({});
  EXPECT_FALSE(none.status);
  EXPECT_EQ(none.out + none.err, "");
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
  for (const std::string_view help : {"--help", "-h"}) {
    const Answer answered = answer({help});
    EXPECT_EQ(answered.status, 0);
    EXPECT_EQ(answered.out, usageText({}));
    EXPECT_EQ(answered.err, "");
  }
  const Answer version = answer({"--version"});
  EXPECT_EQ(version.status, 0);
  // "accounts MAJOR.MINOR.PATCH", the version of the build.
  ASSERT_TRUE(version.out.starts_with("accounts ") && version.out.ends_with("\n")) << version.out;
  // For "accounts 1.2.3\n", 15 characters, this takes 15 - 10 = 5 from position 9: 1.2.3. The
  // assertion before it ensures at least 10 characters; with fewer, substr could throw or the
  // subtraction wrap.
  const std::string number = version.out.substr(9, version.out.size() - 10);
  EXPECT_EQ(std::count(number.begin(), number.end(), '.'), 2) << number;
  EXPECT_EQ(number.find_first_not_of("0123456789."), std::string::npos) << number;
  EXPECT_EQ(version.err, "");
}

TEST(CommandLine, TheUsageSaysWhatTheProgramDoesWhereItsFilesAreAndWhereToReadMore) {
  const std::string usage = usageText({});
  // Wrapping may break a phrase between words, so the search runs on a copy with spaces for line
  // ends; the width check below needs the original lines.
  std::string unwrapped = usage;
  std::replace(unwrapped.begin(), unwrapped.end(), '\n', ' ');
  for (const char* part : {"Usage: accounts [--help | --version] ", "current account and savings account",
                           "in the folder it is started from", "-h, --help", "--version", "man accounts", "README"})
    EXPECT_NE(unwrapped.find(part), std::string::npos) << part;
  for (const std::string& line : lines(usage)) EXPECT_LE(shownColumns(line), messageWidth) << line;
}

TEST(CommandLine, AnythingElseIsRefusedOnOneLineWithTheUsageOnStandardError) {
  // Help or version followed by another argument is refused too, and the message names the second
  // one. The long path is cut to its first 20 characters plus three dots.
  const struct {
    std::vector<std::string_view> arguments;
    std::string firstLine;
  } cases[] = {
      {{"--verbose"}, "accounts takes no arguments: \"--verbose\" is not understood."},
      {{"current.txt"}, "accounts takes no arguments: \"current.txt\" is not understood."},
      {{"--help", "me"}, "accounts takes no arguments: \"me\" is not understood."},
      {{"--version", "--help"}, "accounts takes no arguments: \"--help\" is not understood."},
      {{"-"}, "accounts takes no arguments: \"-\" is not understood."},
      {{"/home/someone/household/with/a/very/long/path/indeed"},
       "accounts takes no arguments: \"/home/someone/househ...\" is not understood."},
      // An argument's control characters are shown escaped, never sent to the terminal.
      {{"\x1b]0;own\x07"}, "accounts takes no arguments: \"\\x1b]0;own\\x07\" is not understood."},
  };
  const std::string usage = usageText({});
  for (const auto& c : cases) {
    const Answer refused = answer(c.arguments);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, c.firstLine + "\n\n" + usage);
  }
}

int reportStatus = 0;
// Holds the arguments of fakeReport's latest run, copied to strings because the views it gets need
// not outlive the call.
std::vector<std::string> reportArguments;

int fakeReport(Host&, std::span<const std::string_view> arguments, std::ostream& out, std::ostream&,
               const OutputKind&) {
  reportArguments.assign(arguments.begin(), arguments.end());
  out << "report\n";
  return reportStatus;
}

TEST(CommandLine, ASubcommandGetsTheArgumentsAfterItsNameAndGivesTheStatus) {
  const Subcommand subcommands[] = {{"report", fakeReport, "show the accounts and end", false}};
  // Set before the run, since fakeReport returns it. It is neither 0 nor 2, the statuses of the
  // built-in answers, so a 3 shows the subcommand's own status came through.
  reportStatus = 3;
  const Answer ran = answer({"report", "--month", "3"}, subcommands);
  EXPECT_EQ(ran.status, 3);
  EXPECT_EQ(ran.out, "report\n");
  EXPECT_EQ(reportArguments, (std::vector<std::string>{"--month", "3"}));

  EXPECT_NE(usageText(subcommands).find("\n  report       show the accounts and end\n"), std::string::npos)
      << usageText(subcommands);
  // Once there are subcommands the refusal says "no other arguments", and a near miss of a name is
  // not taken for it.
  const Answer refused = answer({"rapport"}, subcommands);
  EXPECT_EQ(refused.status, 2);
  const std::string usage = usageText(subcommands);
  EXPECT_EQ(refused.err, "accounts takes no other arguments: \"rapport\" is not understood.\n\n" + usage);
}

}  // namespace
