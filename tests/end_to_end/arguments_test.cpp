// The program installed on the PATH answers --help and --version, and refuses
// any other argument, without touching a file of the folder it runs in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/command_line.h"
#include "console/import_command.h"
#include "console/subcommands.h"
#include "support/program_runner.h"

namespace {

const std::string usage = usageText(programSubcommands());

struct ArgumentCase {
  const char* name;
  std::vector<std::string> arguments;
  int exitStatus;
  std::string output;
  std::string errors;
};

const ArgumentCase kArgumentCases[] = {
    {"Help", {"--help"}, 0, usage, ""},
    {"ShortHelp", {"-h"}, 0, usage, ""},
    {"Version", {"--version"}, 0, versionText(), ""},
    {"Unknown",
     {"--verbose"},
     2,
     "",
     "accounts takes no other arguments: \"--verbose\" is not understood.\n\n" + usage},
    {"HelpAndMore",
     {"--help", "now"},
     2,
     "",
     "accounts takes no other arguments: \"now\" is not understood.\n\n" + usage},
    // The report reads only: in an empty folder it finds nothing and makes nothing.
    {"ReportOfNothing", {"report"}, 1, "", "accounts report: current.txt holds no dated transactions to report.\n"},
    {"ReportWithAWrongOption",
     {"report", "--month", "3"},
     2,
     "",
     "accounts report: unknown option \"--month\".\naccounts report --help lists the options.\n"},
    // So does the export: no ledger is empty books.
    {"ExportOfNothing", {"export"}, 0, "", ""},
    {"ExportCsvOfNothing", {"export", "--csv"}, 0, "date,account,number,type,who,amount\r\n", ""},
    {"ExportWithAWrongOption",
     {"export", "--ledger"},
     2,
     "",
     "accounts export: unknown option \"--ledger\" (see --help)\n"},
    {"ImportHelp", {"import", "--help"}, 0, std::string(importUsage), ""},
    // Neither file is there: nothing is created, not even the lock.
    {"ImportOfNothing",
     {"import", "bank.csv", "--rules", "bank.rules", "--commit"},
     1,
     "",
     "accounts import: there is no statement \"bank.csv\". Nothing was imported.\n"},
};

class Arguments : public ::testing::TestWithParam<ArgumentCase> {};

// The output as the runner gives it back: it takes a Windows program's CR LF
// line ends off, so there a CSV's own CR LF reads as a line feed too.
std::string asRunnerGivesIt(const std::string& output) {
  if (!programIsWindows()) return output;
  std::string given;
  for (std::size_t i = 0; i < output.size(); ++i)
    if (output[i] != '\r' || i + 1 == output.size() || output[i + 1] != '\n') given += output[i];
  return given;
}

TEST_P(Arguments, AreAnsweredInAnEmptyFolderThatStaysEmpty) {
  const ArgumentCase& c = GetParam();
  const TempFolder folder;
  RunningProgram program(folder.path(), ProgramStart{.input = std::string("7\n"), .arguments = c.arguments});
  const ProgramRun run = program.wait();
  EXPECT_EQ(run.exitStatus, c.exitStatus);
  EXPECT_EQ(run.output, asRunnerGivesIt(c.output));
  EXPECT_EQ(run.errors, c.errors);
  EXPECT_EQ(folder.listing(), "");
}

INSTANTIATE_TEST_SUITE_P(CommandLine, Arguments, ::testing::ValuesIn(kArgumentCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
