// Every command that answers on standard output, with standard output on a
// full disk (/dev/full): the answer cannot be written, and the program says
// so in one line on standard error, with the system's reason, and ends with
// status 1, never 0. The folder stays as it was; only a change of files that
// is made keeps its status 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expected_screens.h"
#include "support/program_runner.h"

namespace {

struct OutputCase {
  const char* name;
  std::vector<std::string> arguments;
};

const OutputCase kOutputCases[] = {
    {"Help", {"--help"}},
    {"Version", {"--version"}},
    {"ReportGrid", {"report"}},
    {"ReportCsv", {"report", "--csv"}},
    {"ReportChart", {"report", "--chart"}},
    {"ReportHelp", {"report", "--help"}},
};

class OutputOnAFullDisk : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputOnAFullDisk, IsReportedOnStandardErrorWithStatusOne) {
  const OutputCase& c = GetParam();
  const TempFolder folder;
  const std::string ledger = "1 01/15/27 pay t 2500\n2 02/03/27 food w -45.5\n" + screens::emptyLedger;
  folder.write("current.txt", ledger);
  // The shell puts standard output on the full device, then becomes the program.
  ProgramStart start{.input = std::string(), .arguments = c.arguments};
  start.wrapper = {"sh", "-c", "exec \"$0\" \"$@\" >/dev/full"};
  RunningProgram program(folder.path(), start);

  const ProgramRun run = program.wait();

  EXPECT_EQ(run.exitStatus, 1);
  const std::string said = "accounts: standard output could not be written: ";
  if (programIsWindows())
    EXPECT_EQ(run.errors.rfind(said, 0), 0u) << run.errors;
  else
    EXPECT_EQ(run.errors, said + "No space left on device.\n");
  EXPECT_EQ(folder.listing(), "current.txt\n");
  EXPECT_EQ(folder.read("current.txt"), ledger);
}

INSTANTIATE_TEST_SUITE_P(Commands, OutputOnAFullDisk, ::testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A command that changes files: the line is added, and its status 0 says so
// though the line that tells it could not be shown.
TEST(OutputOnAFullDisk, AfterAnAddIsReportedWithTheStatusOfTheChangeMade) {
  const TempFolder folder;
  folder.write("current.txt", "1 01/15/27 pay t 2500\n" + screens::emptyLedger);
  ProgramStart start{.input = std::string(), .arguments = {"add", "food", "w", "-45.50"}};
  start.wrapper = {"sh", "-c", "exec \"$0\" \"$@\" >/dev/full"};
  RunningProgram program(folder.path(), start);

  const ProgramRun run = program.wait();

  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.errors.rfind("accounts: standard output could not be written: ", 0), 0u) << run.errors;
  EXPECT_TRUE(run.errors.ends_with("same (exit status 0).\n")) << run.errors;
  const std::string ledger = withoutProgramLineEnds(folder.read("current.txt"));
  EXPECT_NE(ledger.find(" food w -45.5\n" + screens::emptyLedger), std::string::npos) << ledger;
}

// The import's preview changes nothing and fails as a reader does; its
// commit, once made, keeps the status of the change made.
TEST(OutputOnAFullDisk, OfAnImportIsReportedTrulyForThePreviewAndTheCommit) {
  const TempFolder folder;
  folder.write("current.txt", "1 01/15/27 pay t 2500\n" + screens::emptyLedger);
  folder.write("bank.csv", "Date,Text,Amount\n2027-01-16,Bakery,-3.20\n");
  folder.write("bank.rules", "skip 1\nfields date,description,amount\ntype food\nwho t\n");
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "the commit" : "the preview");
    std::vector<std::string> arguments = {"import", "bank.csv", "--rules", "bank.rules"};
    if (commit) arguments.push_back("--commit");
    ProgramStart start{.input = std::string(), .arguments = arguments};
    start.wrapper = {"sh", "-c", "exec \"$0\" \"$@\" >/dev/full"};
    RunningProgram program(folder.path(), start);
    const ProgramRun run = program.wait();
    EXPECT_EQ(run.exitStatus, commit ? 0 : 1);
    EXPECT_EQ(run.errors.rfind("accounts: standard output could not be written: ", 0), 0u) << run.errors;
    EXPECT_EQ(run.errors.ends_with("same (exit status 0).\n"), commit) << run.errors;
    EXPECT_EQ(folder.has("accounts.imported"), commit);
  }
}

}  // namespace
