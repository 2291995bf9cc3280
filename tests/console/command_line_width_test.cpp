// Every usage and every refusal of the command line, `accounts report`'s
// included, as an 80-column terminal shows it: no line wider than 79
// characters, no word split, the whole message there.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "console/command_line.h"
#include "console/subcommands.h"
#include "ledger/data_files.h"
#include "support/collapsed_spaces.h"
#include "support/program_runner.h"
#include "terminal/message.h"
#include "text/shown_text.h"

namespace fs = std::filesystem;

namespace {

// Feeds a table of command lines to answerCommandLine inside the test process and checks the
// status, the stream, the wording and the line width of each answer. Each row of the table becomes
// one CommandLineWidth test, which runs in a temporary folder of its own, collects both streams
// and looks for the row's words once runs of blanks and line ends are collapsed. A row can
// therefore be written without regard to where its message wraps. The shared message pieces stand
// above the table because its rows are built from them when the program starts.
struct CommandLineCase {
  const char* name;
  // Views, not copies: what they point at has to outlive the table. String literals and the
  // constexpr values below do; a temporary std::string would not.
  std::vector<std::string_view> arguments;
  // Besides being the expected result, this decides which stream must stay empty: standard error
  // for 0, standard output for anything else.
  int status;
  // What must reach the screen whole, with its spaces and line ends taken
  // as one space each.
  std::string words;
};

// Longer than any line, and longer than a quote of a word shows.
constexpr std::string_view longValue = "/home/someone/household-accounts-shared-with-the-whole-family/2027-01";
// The leading dashes matter: undo refuses this as an unknown option, but longValue as a word. Rows
// expect a quote cut to 20 characters and three dots, here "--household-accounts...".
constexpr std::string_view longOption = "--household-accounts-shared-with-the-whole-family";
// This and the pieces below are std::string so that a row can join them to a literal with +, which
// two literals do not allow. The leading blank follows the closing quote of the refused word.
const std::string notUnderstood = " is not understood.";
// Begins with the full stop that ends the refusal before it, so rows that use it leave their own
// last sentence open.
const std::string seeHelp = ". accounts report --help lists the options.";
const std::string monthRange = "a month YYYY-MM from 2000-01 to 2099-12";
// Both ends are allowed, which is why the MonthsOutOfRange row tries 1201, the first number past
// the upper one.
const std::string monthCount = "a number of months from 1 to 1200";

// The first field becomes part of a GoogleTest name, so it must be unique here and hold no blanks
// or punctuation. The words may be just a piece of the message, since they are searched for and
// not compared whole; choose a piece that no other message would also contain.
const CommandLineCase cases[] = {
    {"Help", {"--help"}, 0, "Usage: accounts [--help | --version | COMMAND [ARGUMENTS]]"},
    {"ShortHelp", {"-h"}, 0, "report --help)"},
    {"Version", {"--version"}, 0, "accounts "},
    {"UnknownArgument", {"--verbose"}, 2, "accounts takes no other arguments: \"--verbose\"" + notUnderstood},
    {"LongArgument", {longValue}, 2, "accounts takes no other arguments: \"/home/someone/househ...\"" + notUnderstood},
    {"HelpAndMore", {"--help", "now"}, 2, "\"now\"" + notUnderstood + " Usage: accounts"},
    {"ReportHelp", {"report", "--help"}, 0, "Exit status: 0 when a grid is printed"},
    {"ReportUnknownOption", {"report", "--month", "3"}, 2, "accounts report: unknown option \"--month\"" + seeHelp},
    {"ReportLongUnknownOption",
     {"report", longValue},
     2,
     "accounts report: unknown option \"/home/someone/househ...\"" + seeHelp},
    {"MonthsWithoutValue",
     {"report", "--months"},
     2,
     "accounts report: --months needs a value: " + monthCount + seeHelp},
    {"FromWithoutValue", {"report", "--from"}, 2, "accounts report: --from needs a value: " + monthRange + seeHelp},
    {"ToWithoutValue", {"report", "--to"}, 2, "accounts report: --to needs a value: " + monthRange + seeHelp},
    {"WhoWithoutValue", {"report", "--who"}, 2, "accounts report: --who needs a value: t or w" + seeHelp},
    {"AccountWithoutValue",
     {"report", "--account"},
     2,
     "accounts report: --account needs a value: current or savings" + seeHelp},
    {"MonthsOutOfRange",
     {"report", "--months", "1201"},
     2,
     "accounts report: --months takes " + monthCount + ", not \"1201\"" + seeHelp},
    {"FromLongValue",
     {"report", "--from", longValue},
     2,
     "accounts report: --from takes " + monthRange + ", not \"/home/someone/househ...\"" + seeHelp},
    {"ToNotAMonth",
     {"report", "--to", "2027-13"},
     2,
     "accounts report: --to takes " + monthRange + ", not \"2027-13\""},
    {"WhoNeither", {"report", "--who", "z"}, 2, "accounts report: --who takes t or w, not \"z\"" + seeHelp},
    {"AccountNeither",
     {"report", "--account", "cash"},
     2,
     "accounts report: --account takes current or savings, not \"cash\"" + seeHelp},
    {"GivenTwice", {"report", "--who", "t", "--who", "w"}, 2, "accounts report: --who is given twice" + seeHelp},
    {"BothKindsOfWindow",
     {"report", "--months", "2", "--from", "2027-01"},
     2,
     "accounts report: --months cannot be given with --from or --to" + seeHelp},
    {"WindowBackwards",
     {"report", "--from", "2027-02", "--to", "2027-01"},
     2,
     "accounts report: --from 2027-02 comes after --to 2027-01" + seeHelp},
    {"AddHelp", {"add", "--help"}, 0, "Usage: accounts add [--savings] [--date YYYY-MM-DD] TYPE WHO AMOUNT"},
    {"AddUnknownOption", {"add", longOption}, 2, "accounts add: unknown option \"--household-accounts...\"."},
    {"AddLongDate",
     {"add", "--date", longValue, "food", "t", "1"},
     2,
     "accounts add: --date \"/home/someone/househ...\" is not a day of the calendar written YYYY-MM-DD."},
    {"AddWords", {"add", "food"}, 2, "accounts add: it takes three words, TYPE WHO AMOUNT, not 1."},
    {"AddRefusedType",
     {"add", "Groceries-and-household-things", "t", "1"},
     2,
     "accounts add: The type of payment can be at most 9 bytes in the file"},
    {"MonthlyHelp", {"monthly", "--help"}, 0, "Usage: accounts monthly [add TYPE WHO AMOUNT | stop N]"},
    {"MonthlyOtherWord",
     {"monthly", longValue},
     2,
     "accounts monthly: it takes add or stop, not \"/home/someone/househ...\"."},
    {"MonthlyStopOfAWord",
     {"monthly", "stop", longValue},
     2,
     "accounts monthly: stop takes the number of an entry, such as 2, not \"/home/someone/househ...\"."},
    {"ImportHelp", {"import", "--help"}, 0, "Usage: accounts import STATEMENT --rules RULES [--commit]"},
    {"ImportWithoutRules",
     {"import", longValue},
     2,
     "accounts import: --rules RULES is needed: the rules file that says how to read the statement."},
    {"ImportRowsNoNumbers",
     {"import", "bank.csv", "--rules", "bank.rules", "--also", longValue},
     2,
     "accounts import: --also takes row numbers such as 3,5, not \"/home/someone/househ...\"."},
    {"ImportTwoStatements",
     {"import", "a.csv", "b.csv", "--rules", "bank.rules"},
     2,
     "accounts import: it takes one statement file, not 2 words."},
    {"ListHelp", {"list", "--help"}, 0, "Usage: accounts list [options]"},
    {"UndoHelp", {"undo", "--help"}, 0, "Usage: accounts undo [--yes]"},
    {"UndoUnknownOption", {"undo", longOption}, 2, "accounts undo: unknown option \"--household-accounts...\"."},
    {"UndoWord", {"undo", longValue}, 2, "accounts undo: it takes no words, not \"/home/someone/househ...\"."},
    {"ListWhoNeither", {"list", "--who", longValue}, 2, "accounts list: --who takes t, w or A, not"},
    {"ListLongType", {"list", "--type"}, 2, "accounts list: --type needs a value: a type, such as food."},
    {"ListWord", {"list", longValue}, 2, "accounts list: it takes only options, not the word"},
};

// GoogleTest builds a new fixture object for each row, so each one gets a fresh folder_ and no row
// sees files left by another.
class CommandLineWidth : public ::testing::TestWithParam<CommandLineCase> {
 protected:
  // The report reads the folder it runs in: an empty one of the test's own.
  void SetUp() override {
    // Must be noted before the change of folder on the next line, or TearDown would have nowhere
    // to go back to. The current folder belongs to the whole process, not to this test.
    previousFolder_ = fs::current_path();
    fs::current_path(folder_.path());
  }
  // Runs before the members are destroyed, so the process has already left the temporary folder
  // when folder_ goes, and later tests start from the folder they expect.
  void TearDown() override { fs::current_path(previousFolder_); }

 private:
  TempFolder folder_;
  fs::path previousFolder_;
};

// Checks the answer from the outside in: first the status, then the stream, then the words, then
// each line's width. All are EXPECTs, so one run of a row reports everything wrong with it.
TEST_P(CommandLineWidth, FitsSeventyNineColumnsWithEveryWordWhole) {
  const CommandLineCase& c = GetParam();
  std::ostringstream out;
  std::ostringstream err;
  Host host = accountsHost();
  EXPECT_EQ(answerCommandLine(host, c.arguments, programSubcommands(), out, err), c.status);
  // Joining the streams loses nothing, because the next check requires one of them to be empty.
  const std::string shown = out.str() + err.str();
  // An answer on standard output, a refusal on standard error.
  EXPECT_EQ(c.status == 0 ? err.str() : out.str(), "");
  // Collapsing both sides lets a wrapped message match: a line end between two words counts as a
  // blank. A word broken over two lines would gain a blank in its middle and not be found, so this
  // also catches split words.
  EXPECT_NE(collapsedSpaces(shown).find(collapsedSpaces(c.words)), std::string::npos) << shown;
  std::istringstream lines(shown);
  for (std::string line; std::getline(lines, line);) {
    // A single word longer than a line (a long path) stands alone.
    if (line.find(' ') == std::string::npos) continue;
    // Measured by shownColumns and not by line.size(), which counts bytes. A line of exactly
    // messageWidth columns passes.
    EXPECT_LE(shownColumns(line), messageWidth) << line;
  }
}

// Names each test after its row, so a failure reads as, say, UndoWord and not as an index that
// shifts when rows are added.
INSTANTIATE_TEST_SUITE_P(EveryUsageAndRefusal, CommandLineWidth, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
