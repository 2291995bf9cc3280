// accounts list in the test process: the transactions each option keeps, in
// the views' table with their exact total, the messages, the exit status,
// and that it reads without changing, creating or locking a file.
#include "console/list_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/instance_lock.h"
#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/subcommand_fixture.h"
#include "terminal/message.h"
#include "terminal/separators.h"

namespace {

// Runs the list command over two small ledgers and compares its status, output and error text with
// what is expected. The fixture writes both ledgers before each test; the first test walks a table
// of options over them, and the others damage a file, take the lock or pass another OutputKind.
// Expected tables are put together by `listing`, but their totals are worked out by hand. Row 4
// here is dated month 13 on purpose: it belongs to no calendar month, so it appears only when no
// month is asked for.
const std::string currentBefore = screens::ledgerFile(
    "1 11/30/26 food t -0.1\n"
    "2 12/01/26 food T -0.2\n"
    "3 12/15/26 Pay w 1800\n"
    "4 13/01/26 fuel t -40\n"
    "5 01/05/27 STO A -450\n"
    "6 01/20/27 food w -12.5\n");
// A single row of 5000, unlike any in the current ledger, so a listing that shows it proves which
// account was read.
const std::string savingsBefore = screens::ledgerFile("1 01/01/26 Opening A 5000\n");

// The blanks after Amount are part of the heading and are compared exactly.
const std::string top =
    std::string(tableSeparator) + "Num  Date      Type           Who Amount    \n" + std::string(tableSeparator);

// Takes the total as text and does not add up the rows, so a wrong sum cannot be repeated in the
// expectation. Empty rows still give the heading, both separators and a total.
std::string listing(const std::string& rows, const std::string& total) {
  return top + rows + std::string(tableSeparator) + "The total is: " + total + "\n";
}

// Added after wrapMessage where a refusal is wrapped, because the hint is expected on a line of
// its own and not flowed into the message.
const std::string seeHelp = "accounts list --help lists the options.\n";

// Hands runList to the base class, whose runCommand then fills commandOut and commandErr for the
// tests to compare.
class ListCommand : public SubcommandTest {
 protected:
  ListCommand() : SubcommandTest(runList) {}
  void SetUp() override {
    SubcommandTest::SetUp();
    folder.write("current.txt", currentBefore);
    folder.write("savings.txt", savingsBefore);
  }
};

// Both texts are compared whole, so an empty one means that nothing may be written there. The name
// is only a trace label and may hold blanks.
struct ListCase {
  const char* name;
  std::vector<std::string_view> arguments;
  int status;
  std::string out;
  std::string err;
};

TEST_F(ListCommand, KeepsWhatTheOptionsAskForWithTheExactTotal) {
  using screens::row;
  // Expected only with --from or --to. Without them row 4 is listed, and its -40 counts in the
  // total of 1297.2.
  const std::string undatedNote = "Note: 1 transaction without a calendar date is left out.\n";
  // The month window includes both ends: December to December keeps rows 2 and 3, and -0.2 + 1800
  // gives 1799.8. The -0.3 case guards exactness, as -0.1 and -0.2 added as doubles give
  // -0.30000000000000004.
  const ListCase cases[] = {
      {"everything",
       {},
       0,
       listing(row("1", "11/30/26", "food", "t", "-0.1") + row("2", "12/01/26", "food", "T", "-0.2") +
                   row("3", "12/15/26", "Pay", "w", "1800") + row("4", "13/01/26", "fuel", "t", "-40") +
                   row("5", "01/05/27", "STO", "A", "-450") + row("6", "01/20/27", "food", "w", "-12.5"),
               "1297.2"),
       ""},
      {"one month",
       {"--from", "2026-12", "--to", "2026-12"},
       0,
       listing(row("2", "12/01/26", "food", "T", "-0.2") + row("3", "12/15/26", "Pay", "w", "1800"), "1799.8"),
       undatedNote},
      {"from a month on",
       {"--from", "2027-01"},
       0,
       listing(row("5", "01/05/27", "STO", "A", "-450") + row("6", "01/20/27", "food", "w", "-12.5"), "-462.5"),
       undatedNote},
      {"one person, either case, an exact total",
       {"--who", "t", "--type", "food"},
       0,
       listing(row("1", "11/30/26", "food", "t", "-0.1") + row("2", "12/01/26", "food", "T", "-0.2"), "-0.3"),
       ""},
      {"the automatic postings", {"--who", "A"}, 0, listing(row("5", "01/05/27", "STO", "A", "-450"), "-450"), ""},
      {"none match", {"--type", "rent"}, 0, listing("", "0"), ""},
      {"savings", {"--account", "savings"}, 0, listing(row("1", "01/01/26", "Opening", "A", "5000"), "5000"), ""},
      {"help", {"--help"}, 0, std::string(listUsage), ""},
      {"an unknown who", {"--who", "x"}, 2, "", "accounts list: --who takes t, w or A, not \"x\".\n" + seeHelp},
      {"not a month",
       {"--from", "2026-13"},
       2,
       "",
       wrapMessage("accounts list: --from takes a month YYYY-MM from 2000-01 to 2099-12, not \"2026-13\".\n") +
           seeHelp},
      {"backwards",
       {"--from", "2027-01", "--to", "2026-12"},
       2,
       "",
       "accounts list: --from 2027-01 comes after --to 2026-12.\n" + seeHelp},
      {"twice", {"--type", "food", "--type", "fuel"}, 2, "", "accounts list: --type is given twice.\n" + seeHelp},
      {"no value", {"--account"}, 2, "", "accounts list: --account needs a value: current or savings.\n" + seeHelp},
      {"an unknown option", {"--month", "2027-01"}, 2, "", "accounts list: unknown option \"--month\".\n" + seeHelp},
      {"a word that is no option",
       {"food"},
       2,
       "",
       "accounts list: it takes only options, not the word \"food\".\n" + seeHelp},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to come before the two comparisons below, which read the streams this run filled.
    EXPECT_EQ(runCommand(c.arguments), c.status);
    EXPECT_EQ(commandOut.str(), c.out);
    EXPECT_EQ(commandErr.str(), c.err);
  }
  // Checked once after the loop, which covers every case because nothing rewrites the ledgers in
  // between.
  EXPECT_EQ(folder.read("current.txt"), currentBefore);
  EXPECT_EQ(folder.read("savings.txt"), savingsBefore);
  // The exact list of names would show any extra file left by a run, such as a lock, a history or
  // a temporary copy.
  EXPECT_EQ(folder.listing(), "current.txt\nsavings.txt\n");
}

// Separates two outcomes: damage still gives status 0, with the rows before it and their total,
// while a file that cannot be read gives status 1 and no table.
TEST_F(ListCommand, ADamagedLedgerShowsWhatComesBeforeTheDamageAndAnUnreadableOneNothing) {
  // The amount 4x starts with a digit, so reading only its leading number would wrongly accept it
  // as 4.
  folder.write("current.txt", "1 01/05/27 food t -5\n2 01/06/27 fuel t 4x\n" + screens::emptyLedger);
  EXPECT_EQ(runCommand({}), 0);
  EXPECT_EQ(commandOut.str(), listing(screens::row("1", "01/05/27", "food", "t", "-5"), "-5"));
  EXPECT_EQ(commandErr.str(), wrapMessage("Warning: current.txt is damaged at line 2: the amount \"4x\" is not a "
                                          "number. Only the transactions before it are shown.\n"));
  // The file must go first, since a folder cannot be created under a name that a file holds.
  std::filesystem::remove(folder.path() / "current.txt");
  std::filesystem::create_directory(folder.path() / "current.txt");
  EXPECT_EQ(runCommand({}), 1);
  EXPECT_EQ(commandOut.str(), "");
  // Only the beginning is compared, which leaves the reason after the colon open.
  EXPECT_TRUE(commandErr.str().starts_with("accounts list: current.txt could not be read: ")) << commandErr.str();
}

TEST_F(ListCommand, ListsWhileAMenuHoldsTheLock) {
  SKIP_WITHOUT_IN_PROCESS_LOCK();
  // An ASSERT, because listing without the lock taken would prove nothing.
  ASSERT_EQ(lockInstance(host.disk, instanceLockPath).state, InstanceLock::taken);
  EXPECT_EQ(runCommand({"--account", "savings"}), 0);
  EXPECT_EQ(commandOut.str(), listing(screens::row("1", "01/01/26", "Opening", "A", "5000"), "5000"));
}

// A terminal the caller names as such, without being standard output, gets
// the table itself: only standard output on a terminal may page.
TEST_F(ListCommand, NoPagerUnlessTheOutputIsStandardOutputOnATerminal) {
  OutputKind terminal;
  terminal.isTerminal = true;
  EXPECT_EQ(runCommand({"--account", "savings"}, terminal), 0);
  // The complete table in the string stream shows that none of it went to a pager.
  EXPECT_EQ(commandOut.str(), listing(screens::row("1", "01/01/26", "Opening", "A", "5000"), "5000"));
}

}  // namespace
