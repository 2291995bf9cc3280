// accounts import in the test process: each row once however statements
// overlap, identical rows counted, near matches held back until the user
// names them, the ledgers and the record of imported rows byte for byte, the
// exit status, and nothing written without --commit or on a refusal.
#include "console/import_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/checksum.h"
#include "files/instance_lock.h"
#include "support/account_screens.h"
#include "support/collapsed_spaces.h"
#include "support/subcommand_fixture.h"
#include "terminal/change_command.h"
#include "text/reads_utf8.h"

namespace {

// Four columns are named, so each statement row in the tests needs a fourth cell; a trailing comma
// leaves the balance empty. The type and who-code here are given to every row, which is why each
// imported ledger line reads "food t" whatever its description.
const std::string rulesText =
    "# the bank's layout\n"
    "skip 1\n"
    "fields date,description,amount,balance\n"
    "account current\n"
    "type food\n"
    "who t\n";
const std::string header = "Date,Description,Amount,Balance\n";
const std::string currentBefore = screens::ledgerFile("1 01/02/27 Pay w 1800\n");

// The record as the program writes it, its checksum made of the lines above it.
std::string recordFile(const std::string& lines) {
  // The checksum covers the title line and the line end of the last row. With no rows the result
  // is still a valid record, made of the title and its checksum line.
  const std::string text = "accounts imported rows, version 1\n" + lines;
  return text + "checksum " + checksumText(checksumOf(text)) + "\n";
}

// Each test starts from the same ledger and rules and has no accounts.imported. A test that needs
// other files writes over these before it calls import.
class ImportCommand : public SubcommandTest {
 protected:
  ImportCommand() : SubcommandTest(withLockFileOnly(importCommand)) {}
  void SetUp() override {
    SubcommandTest::SetUp();
    folder.write("current.txt", currentBefore);
    folder.write("bank.rules", rulesText);
  }
  // The statement laid as bank.csv, imported with these further arguments.
  int import(const std::string& rows, std::vector<std::string_view> more = {"--commit"}) {
    // The statement is replaced on each call, so row numbers start at 1 again, while the ledgers
    // and accounts.imported stay as the call before left them. Tests of repeated imports rest on
    // that. Passing {} for the further arguments gives an empty list, not the default, and so
    // makes the run a preview.
    folder.write("bank.csv", header + rows);
    std::vector<std::string_view> arguments = {"bank.csv", "--rules", "bank.rules"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return runCommand(arguments);
  }
};

TEST_F(ImportCommand, AddsTheRowsInDateOrderNumberedOnWithTheirRecord) {
  // The bank lists a late row with an earlier date last; the rows are shown,
  // numbered and recorded oldest first.
  EXPECT_EQ(import("2027-01-10,Bakery,-3.20,\n2027-01-12,\"Shop, big\",-45.50,\n2027-01-05,Late one,-7,\n"), 0)
      << commandErr.str();
  EXPECT_EQ(commandOut.str(),
            "Row Date       Account Type Who Amount What Description\n"
            "  1 2027-01-05 current food t       -7 new  Late one\n"
            "  2 2027-01-10 current food t     -3.2 new  Bakery\n"
            "  3 2027-01-12 current food t    -45.5 new  Shop, big\n"
            "3 rows: 3 new.\n"
            "Imported 3 rows (current.txt 2 to 4); accounts.imported records 3 rows more.\n");
  EXPECT_EQ(commandErr.str(), "");
  EXPECT_EQ(folder.read("current.txt"),
            withProgramLineEnds(screens::ledgerFile("1 01/02/27 Pay w 1800\n2 01/05/27 food t -7\n"
                                                    "3 01/10/27 food t -3.2\n4 01/12/27 food t -45.5\n")));
  // An entry has three parts with tabs between them: the key made from the statement, the ledger's
  // name and the whole ledger line. The key has the description in small letters and the amount
  // with two decimals, so -7 is -7.00 in the key but -7 in the line.
  EXPECT_EQ(folder.read("accounts.imported"),
            withProgramLineEnds(
                recordFile("current row 2027-01-05 -7.00 #1 late one\tcurrent.txt\t2 01/05/27 food t -7\n"
                           "current row 2027-01-10 -3.20 #1 bakery\tcurrent.txt\t3 01/10/27 food t -3.2\n"
                           "current row 2027-01-12 -45.50 #1 shop, big\tcurrent.txt\t4 01/12/27 food t -45.5\n")));
}

TEST_F(ImportCommand, WithoutCommitShowsWhatItWouldDoAndWritesNothing) {
  const std::string before = folder.listing();
  EXPECT_EQ(import("2027-01-10,Bakery,-3.20,\n", {}), 0);
  EXPECT_EQ(commandOut.str(),
            "Row Date       Account Type Who Amount What Description\n"
            "  1 2027-01-10 current food t     -3.2 new  Bakery\n"
            "1 row: 1 new.\n"
            "Nothing was written: --commit adds 1 row as the table shows.\n");
  folder.write("bank.csv", "");  // the statement the test laid, then gone again
  EXPECT_EQ(folder.read("current.txt"), currentBefore);
  EXPECT_FALSE(folder.has("accounts.imported"));
  // A preview must not even leave a lock file behind, since it writes nothing that would need one.
  EXPECT_FALSE(folder.has("accounts.lock"));
}

TEST_F(ImportCommand, AStatementImportedTwiceAddsNothingTheSecondTime) {
  const std::string rows = "2027-01-10,Bakery,-3.20,\n2027-01-12,Shop,-45.50,\n";
  ASSERT_EQ(import(rows), 0);
  // The state to compare with is read after the first import, so the second run has to leave both
  // files byte for byte alone although it is given --commit.
  const std::string ledger = folder.read("current.txt");
  const std::string record = folder.read("accounts.imported");
  EXPECT_EQ(import(rows), 0);
  EXPECT_EQ(commandOut.str(),
            "Row Date       Account Type Who Amount What            Description\n"
            "  1 2027-01-10 current food t     -3.2 imported before Bakery\n"
            "  2 2027-01-12 current food t    -45.5 imported before Shop\n"
            "2 rows: 2 imported before.\n"
            "There is nothing new to import: nothing was written.\n");
  EXPECT_EQ(folder.read("current.txt"), ledger);
  EXPECT_EQ(folder.read("accounts.imported"), record);
}

TEST_F(ImportCommand, OverlappingStatementsAddOnlyTheRowsNotYetImported) {
  ASSERT_EQ(import("2027-01-10,Bakery,-3.20,\n2027-01-12,Shop,-45.50,\n"), 0);
  // The next month's statement starts again on the 12th and holds a row the
  // bank booked late with a date before the last one imported.
  EXPECT_EQ(import("2027-01-12,Shop,-45.50,\n2027-01-11,Late fee,-2,\n2027-01-20,Cinema,-12,\n"), 0)
      << commandErr.str();
  EXPECT_EQ(folder.read("current.txt"),
            withProgramLineEnds(screens::ledgerFile("1 01/02/27 Pay w 1800\n2 01/10/27 food t -3.2\n"
                                                    "3 01/12/27 food t -45.5\n4 01/11/27 food t -2\n"
                                                    "5 01/20/27 food t -12\n")));
  EXPECT_NE(commandOut.str().find("3 rows: 2 new, 1 imported before.\n"), std::string::npos) << commandOut.str();
}

TEST_F(ImportCommand, IdenticalRowsAreCountedNotDropped) {
  // Two coffees on one day, written a little differently by the bank.
  ASSERT_EQ(import("2027-01-10,COFFEE  Bar,-2.50,\n2027-01-10,coffee bar,-2.50,\n"), 0);
  // Letter case and the doubled blank make no difference to the key, so the two rows count as
  // identical. Each still gets its own ledger line.
  EXPECT_EQ(folder.read("current.txt"),
            withProgramLineEnds(
                screens::ledgerFile("1 01/02/27 Pay w 1800\n2 01/10/27 food t -2.5\n3 01/10/27 food t -2.5\n")));
  // A later statement has a third: only that one is new.
  EXPECT_EQ(import("2027-01-10,Coffee Bar,-2.50,\n2027-01-10,Coffee Bar,-2.50,\n2027-01-10,Coffee Bar,-2.50,\n"), 0);
  EXPECT_NE(commandOut.str().find("3 rows: 1 new, 2 imported before.\n"), std::string::npos) << commandOut.str();
  EXPECT_EQ(folder.read("current.txt"),
            withProgramLineEnds(screens::ledgerFile("1 01/02/27 Pay w 1800\n2 01/10/27 food t -2.5\n"
                                                    "3 01/10/27 food t -2.5\n4 01/10/27 food t -2.5\n")));
}

TEST_F(ImportCommand, TheBanksOwnIdIsTheKeyWhereThereIsOne) {
  // These rules name a code column and no account. The rows go to current all the same, and the
  // key is made of the code instead of the date, amount and description.
  folder.write("bank.rules", "skip 1\nfields date,code,description,amount\ntype food\nwho t\n");
  folder.write("bank.csv", "Date,Id,Text,Amount\n2027-01-10,A1,Bakery,-3.20\n");
  const std::vector<std::string_view> arguments = {"bank.csv", "--rules", "bank.rules", "--commit"};
  ASSERT_EQ(runCommand(arguments), 0);
  // A key made from a code has no "#1" count, because the code by itself tells the row apart.
  EXPECT_EQ(folder.read("accounts.imported"),
            withProgramLineEnds(recordFile("current code A1\tcurrent.txt\t2 01/10/27 food t -3.2\n")));
  // The same id with its text and date changed is the same row; another id is another.
  folder.write("bank.csv", "Date,Id,Text,Amount\n2027-01-11,A1,BAKERY LTD,-3.20\n2027-01-10,A2,Bakery,-3.20\n");
  ASSERT_EQ(runCommand(arguments), 0);
  // Row A2 repeats the date, text and amount of the A1 row first imported, and A1 comes back with
  // another date and text. Only the code decides: A1 is known and A2 is new.
  EXPECT_NE(commandOut.str().find("2 rows: 1 new, 1 imported before.\n"), std::string::npos) << commandOut.str();
}

struct NearCase {
  const char* name;
  std::string ledgerLines;  // after "1 01/02/27 Pay w 1800"
  std::string rows;
  // For two rows the expected cells are joined by a comma without a blank, in the table's date
  // order.
  std::string what;  // the What column of the statement's rows, in order
};

// A ledger line can match when its amount is equal and its date lies from 7 days before to 62 days
// after the bank's. Type and who-code play no part: "STO A" matches a row typed "food t". From 10
// January, 62 days lead to 13 March, so 13 March matches and 14 March does not.
TEST_F(ImportCommand, ARowLikeALineNoImportWroteIsHeldBackAsANearMatch) {
  const NearCase cases[] = {
      {"a line typed at the menu three days later", "2 01/13/27 food t -45.5\n", "2027-01-10,Shop,-45.50,\n",
       "may repeat #2"},
      {"a standing order posted at the next start", "2 02/01/27 STO A -450\n", "2027-01-28,Rent,-450,\n",
       "may repeat #2"},
      {"62 days after the bank's date", "2 03/13/27 food t -45.5\n", "2027-01-10,Shop,-45.50,\n", "may repeat #2"},
      {"7 days before", "2 01/03/27 food t -45.5\n", "2027-01-10,Shop,-45.50,\n", "may repeat #2"},
      {"63 days after", "2 03/14/27 food t -45.5\n", "2027-01-10,Shop,-45.50,\n", "new"},
      {"8 days before", "2 01/02/27 food t -45.5\n", "2027-01-10,Shop,-45.50,\n", "new"},
      {"another amount", "2 01/10/27 food t -45.4\n", "2027-01-10,Shop,-45.50,\n", "new"},
      {"the nearest line first", "2 01/01/27 food t -5\n3 01/20/27 food t -5\n4 01/12/27 food t -5\n",
       "2027-01-10,Shop,-5,\n", "may repeat #4"},
      {"each line answers for one row, the nearer", "2 01/12/27 food t -5\n",
       "2027-01-05,Shop,-5,\n2027-01-11,Shop,-5,\n", "new,may repeat #2"},
      {"two lines for two rows", "2 01/12/27 food t -5\n3 01/13/27 food t -5\n",
       "2027-01-05,Shop,-5,\n2027-01-11,Shop,-5,\n", "may repeat #3,may repeat #2"},
  };
  for (const NearCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ledger = screens::ledgerFile("1 01/02/27 Pay w 1800\n" + c.ledgerLines);
    folder.write("current.txt", ledger);
    // Running each case as a preview keeps the cases apart: no accounts.imported comes into being
    // that would make a later case's row one imported before.
    EXPECT_EQ(import(c.rows, {}), 0) << commandErr.str();
    std::string what;
    std::istringstream lines(commandOut.str());
    std::string line;
    std::getline(lines, line);
    // The What column moves with the width of the cells before it, so its place is taken from the
    // heading line of the same table. The next heading marks its end.
    const std::size_t from = line.find("What");
    const std::size_t to = line.find("Description");
    // A row number of one digit stands behind two blanks, while the totals line starts with its
    // count. The loop therefore ends at the totals; a statement of ten rows or more would need
    // another test.
    while (std::getline(lines, line) && line.starts_with("  ")) {
      std::string cell = line.substr(from, to - from);
      // Cells are padded to the column's width. If a cell were all blanks, find_last_not_of would
      // give npos, and npos + 1 wraps to 0, which erases the whole cell.
      cell.erase(cell.find_last_not_of(' ') + 1);
      what += (what.empty() ? "" : ",") + cell;
    }
    EXPECT_EQ(what, c.what) << commandOut.str();
    EXPECT_EQ(folder.read("current.txt"), ledger);
  }
}

TEST_F(ImportCommand, ANearMatchIsWrittenOnlyWhenAlsoNamesItAndSameRecordsItAsBooked) {
  const std::string ledger = screens::ledgerFile("1 01/02/27 Pay w 1800\n2 01/13/27 food t -45.5\n");
  folder.write("current.txt", ledger);
  const std::string rows = "2027-01-10,Shop,-45.50,\n2027-01-11,Bakery,-3.20,\n";
  EXPECT_EQ(import(rows), 0);
  EXPECT_EQ(commandOut.str(),
            "Row Date       Account Type Who Amount What          Description\n"
            "  1 2027-01-10 current food t    -45.5 may repeat #2 Shop\n"
            "  2 2027-01-11 current food t     -3.2 new           Bakery\n"
            "2 rows: 1 new, 1 may repeat a line in the books.\n"
            "Row 1 may repeat a line already in the books and is not written: --also ROW,...\n"
            "adds a row all the same, --same ROW,... records it as that line.\n"
            "Imported 1 row (current.txt 3); accounts.imported records 1 row more.\n");
  // The next overlapping statement shows it again, until the user says what it is.
  EXPECT_EQ(import(rows, {"--commit", "--same", "1"}), 0) << commandErr.str();
  EXPECT_NE(commandOut.str().find("  1 2027-01-10 current food t    -45.5 booked as #2"), std::string::npos)
      << commandOut.str();
  // --same changes the record but not the ledger, so the ledger below still has its three lines.
  EXPECT_NE(commandOut.str().find("No row was added to the ledgers; accounts.imported records 1 row more.\n"),
            std::string::npos)
      << commandOut.str();
  EXPECT_EQ(folder.read("current.txt"),
            withProgramLineEnds(
                screens::ledgerFile("1 01/02/27 Pay w 1800\n2 01/13/27 food t -45.5\n3 01/11/27 food t -3.2\n")));
  // Entries stand in the order they were recorded, not by date: the row of the 10th follows that
  // of the 11th. Its key has the bank's date, 10 January, while its line is the one in the books,
  // dated 13 January.
  EXPECT_EQ(
      folder.read("accounts.imported"),
      withProgramLineEnds(recordFile("current row 2027-01-11 -3.20 #1 bakery\tcurrent.txt\t3 01/11/27 food t -3.2\n"
                                     "current row 2027-01-10 -45.50 #1 shop\tcurrent.txt\t2 01/13/27 food t -45.5\n")));
  EXPECT_EQ(import(rows), 0);
  EXPECT_NE(commandOut.str().find("2 rows: 2 imported before.\n"), std::string::npos) << commandOut.str();

  // --also adds it beside the line it looks like.
  folder.write("current.txt", ledger);
  // The rows recorded above would otherwise be known already and could not be near matches. The
  // record is set back to one without rows, not to an empty file, which would be refused as
  // damaged.
  folder.write("accounts.imported", recordFile(""));
  EXPECT_EQ(import(rows, {"--commit", "--also", "1"}), 0) << commandErr.str();
  EXPECT_EQ(folder.read("current.txt"),
            withProgramLineEnds(screens::ledgerFile("1 01/02/27 Pay w 1800\n2 01/13/27 food t -45.5\n"
                                                    "3 01/10/27 food t -45.5\n4 01/11/27 food t -3.2\n")));
}

TEST_F(ImportCommand, ARecordedRowWhoseLineIsGoneIsHeldBackAndShown) {
  ASSERT_EQ(import("2027-01-10,Bakery,-3.20,\n"), 0);
  folder.write("current.txt", currentBefore);  // a backup from before the import put back
  const std::string record = folder.read("accounts.imported");
  EXPECT_EQ(import("2027-01-10,Bakery,-3.20,\n2027-01-12,Shop,-45.50,\n"), 0);
  EXPECT_EQ(commandOut.str(),
            "Row Date       Account Type Who Amount What      Description\n"
            "  1 2027-01-10 current food t     -3.2 held back Bakery\n"
            "  2 2027-01-12 current food t    -45.5 new       Shop\n"
            "2 rows: 1 new, 1 held back.\n"
            "Row 1 was imported before as the line current.txt: 2 01/10/27 food t -3.2,\n"
            "which is no longer there (a backup restored?); it is held back, not written\n"
            "again.\n"
            "Imported 1 row (current.txt 2); accounts.imported records 1 row more.\n");
  // Shop gets number 2, the number the lost Bakery line had. A number alone would not identify a
  // recorded line, and the record's entry holds the full line.
  EXPECT_EQ(folder.read("current.txt"),
            withProgramLineEnds(screens::ledgerFile("1 01/02/27 Pay w 1800\n2 01/12/27 food t -45.5\n")));
}

TEST_F(ImportCommand, ADamagedOrCutRecordIsRefusedAndNothingIsWritten) {
  ASSERT_EQ(import("2027-01-10,Bakery,-3.20,\n"), 0);
  const std::string ledger = folder.read("current.txt");
  const std::string record = folder.read("accounts.imported");
  std::string changed = record;
  changed[changed.find("-3.2")] = '+';
  const std::pair<std::string, std::string> damaged[] = {
      {changed,
       "accounts import: accounts.imported is damaged at line 3: the checksum does not match the lines above it, "
       "so the record was changed. The record of imported rows is never guessed at: restore it from a backup. Nothing "
       "was "
       "imported.\n"},
      {record.substr(0, record.size() - 30),
       "accounts import: accounts.imported is damaged at line 2: it is cut short: its last line is not its "
       "checksum line. The record of imported rows is never guessed at: restore it from a backup. Nothing was "
       "imported.\n"},
      {"",
       "accounts import: accounts.imported is damaged at line 1: it does not start with the line \"accounts "
       "imported rows, version 1\". The record of imported rows is never guessed at: restore it from a "
       "backup. Nothing was imported.\n"},
  };
  for (const auto& [bytes, message] : damaged) {
    folder.write("accounts.imported", bytes);
    // The preview is refused like the real import, because without a sound record it could not say
    // which rows are new.
    for (const auto& more : {std::vector<std::string_view>{}, std::vector<std::string_view>{"--commit"}}) {
      EXPECT_EQ(import("2027-01-10,Bakery,-3.20,\n2027-01-12,Shop,-45.50,\n", more), 1);
      EXPECT_EQ(commandOut.str(), "");
      EXPECT_EQ(collapsedSpaces(commandErr.str()), collapsedSpaces(message));
      EXPECT_EQ(folder.read("current.txt"), ledger);
      EXPECT_EQ(folder.read("accounts.imported"), bytes);
    }
  }
}

TEST_F(ImportCommand, UntypedRowsAreShownAndNeverWritten) {
  folder.write("bank.rules", "skip 1\nfields date,description,amount,balance\n");
  EXPECT_EQ(import("2027-01-10,Bakery,-3.20,\n"), 0);
  EXPECT_EQ(commandOut.str(),
            "Row Date       Account Type Who Amount What    Description\n"
            "  1 2027-01-10 current -    -     -3.2 untyped Bakery\n"
            "1 row: 1 untyped.\n"
            "Row 1 has no type or no who-code and is never written: the rules give them\n"
            "(type WORD, who WORD).\n"
            "There is nothing new to import: nothing was written.\n");
  // import passes --commit here, so the row stays out of the ledger for its missing type and
  // who-code, not because the run is a preview.
  EXPECT_EQ(folder.read("current.txt"), currentBefore);
  EXPECT_FALSE(folder.has("accounts.imported"));
}

TEST_F(ImportCommand, AnAmountTheFilesCannotKeepIsShownAsRecordedAndMarked) {
  EXPECT_EQ(import("2027-01-10,Car,-12345.67,\n"), 0);
  // Seven digits do not fit in six, so -12345.67 is rounded to -12345.7. The row is still
  // imported; the star and the note below the table only tell the user of the change.
  EXPECT_EQ(commandOut.str(),
            "Row Date       Account Type Who    Amount What Description\n"
            "  1 2027-01-10 current food t   -12345.7* new  Car\n"
            "1 row: 1 new.\n"
            "* Row 1: The amount -12345.67 is recorded as -12345.7: the files keep six\n"
            "significant digits.\n"
            "Imported 1 row (current.txt 2); accounts.imported records 1 row more.\n");
}

TEST_F(ImportCommand, TheBalanceIsCheckedOnTheStatementsLastDate) {
  // The line of 1 February lies after the statement's last date and must stay out of the sum: 1800
  // - 3.20 - 45.50 = 1751.30, and counting it would give 1742.30. The run is a preview, so the
  // books' total includes rows not yet written.
  folder.write("current.txt", screens::ledgerFile("1 01/02/27 Pay w 1800\n2 02/01/27 food t -9\n"));
  EXPECT_EQ(import("2027-01-10,Bakery,-3.20,1796.80\n2027-01-12,Shop,-45.50,1751.30\n", {}), 0);
  EXPECT_NE(commandOut.str().find("The bank's balance of current on 2027-01-12 is 1751.30; the books' total then\n"
                                  "is 1751.30: they agree.\n"),
            std::string::npos)
      << commandOut.str();
  // Only the bank's figure changes, and 1751.30 - 1750.00 = 1.30. A difference is reported but is
  // no failure: the exit status stays 0.
  EXPECT_EQ(import("2027-01-10,Bakery,-3.20,1796.80\n2027-01-12,Shop,-45.50,1750.00\n", {}), 0);
  EXPECT_NE(commandOut.str().find("is 1751.30: they differ by 1.30.\n"), std::string::npos) << commandOut.str();
}

TEST_F(ImportCommand, TextFromTheStatementIsShownNeverObeyed) {
  // An escape that would clear the screen, a line break inside quotes, a
  // right-to-left override: each shown as a visible escape. A terminal of a
  // single-byte code page (Windows) shows the override's three bytes as
  // three plain characters of its own, which override nothing.
  EXPECT_EQ(import("2027-01-10,\"Shop\x1b[2J\nnext line\",-1,\n2027-01-11,\"evil\xe2\x80\xae txt\",-2,\n", {}), 0);
  EXPECT_EQ(commandOut.str(),
            "Row Date       Account Type Who Amount What Description\n"
            "  1 2027-01-10 current food t       -1 new  Shop\\x1b[2J\\x0anext line\n"
            "  2 2027-01-11 current food t       -2 new  evil" +
                std::string(terminalReadsUtf8() ? "\\u202e" : "\xe2\x80\xae") +
                " txt\n"
                "2 rows: 2 new.\n"
                "Nothing was written: --commit adds 2 rows as the table shows.\n");
  std::istringstream lines(commandOut.str());
  // size() counts bytes, not columns, so the override left as three bytes on a single-byte
  // terminal counts as three.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

TEST_F(ImportCommand, ASavingsStatementGoesToSavingsOnItsOwnNumbering) {
  folder.write("savings.txt", screens::ledgerFile("1 01/01/27 Opening A 5000\n"));
  folder.write("bank.rules", "skip 1\nfields date,description,amount\naccount savings\ntype Interest\nwho A\n");
  EXPECT_EQ(import("2027-01-31,Interest,12.34\n"), 0) << commandErr.str();
  EXPECT_EQ(folder.read("savings.txt"),
            withProgramLineEnds(screens::ledgerFile("1 01/01/27 Opening A 5000\n2 01/31/27 Interest A 12.34\n")));
  EXPECT_EQ(folder.read("current.txt"), currentBefore);
}

struct RefusedCase {
  const char* name;
  std::vector<std::string_view> arguments;
  // 2 is for a command line that cannot be used, including row numbers that do not fit the
  // statement; 1 is for files that are missing, unreadable or hold a bad value.
  int status;
  std::string err;
};

TEST_F(ImportCommand, RefusesWhatItCannotUseAndWritesNothing) {
  folder.write("bank.csv", header + "2027-01-10,Bakery,-3.20,\n");
  folder.write("bad.csv", header + "2027-02-30,Bakery,-3.20,\n");
  std::filesystem::create_directory(folder.path() / "folder.csv");
  const std::string help = "accounts import --help shows how it is used.\n";
  // The Bakery row matches no ledger line, so --also 1 has nothing to confirm and is refused. The
  // --same 4 case has no --commit, which shows that row numbers are checked in a preview too.
  const RefusedCase cases[] = {
      {"no rules",
       {"bank.csv"},
       2,
       "accounts import: --rules RULES is needed: the rules file that says how to read the statement.\n" + help},
      {"two statements",
       {"bank.csv", "bank.csv", "--rules", "bank.rules"},
       2,
       "accounts import: it takes one statement file, not 2 words.\n" + help},
      {"an unknown option",
       {"bank.csv", "--rules", "bank.rules", "--yes"},
       2,
       "accounts import: unknown option \"--yes\".\n" + help},
      {"rows that are no numbers",
       {"bank.csv", "--rules", "bank.rules", "--also", "1,x"},
       2,
       "accounts import: --also takes row numbers such as 3,5, not \"1,x\".\n" + help},
      {"a row that is no near match",
       {"bank.csv", "--rules", "bank.rules", "--commit", "--also", "1"},
       2,
       "accounts import: --also 1: row 1 does not look like a line in the books. Nothing was imported.\n"},
      {"a row the statement does not have",
       {"bank.csv", "--rules", "bank.rules", "--same", "4"},
       2,
       "accounts import: --same 4: the statement has no row 4, only 1 to 1. Nothing was imported.\n"},
      {"a missing statement",
       {"none.csv", "--rules", "bank.rules", "--commit"},
       1,
       "accounts import: there is no statement \"none.csv\". Nothing was imported.\n"},
      {"a missing rules file",
       {"bank.csv", "--rules", "none.rules"},
       1,
       "accounts import: there is no rules file \"none.rules\". Nothing was imported.\n"},
      {"a folder for a statement",
       {"folder.csv", "--rules", "bank.rules"},
       1,
       "accounts import: folder.csv could not be read: it is a folder. Nothing was imported.\n"},
      {"a date that is no calendar date",
       {"bad.csv", "--rules", "bank.rules", "--commit"},
       1,
       "accounts import: bad.csv line 2, field date: \"2027-02-30\" is no day of the calendar. Nothing was "
       "imported.\n"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(runCommand(c.arguments), c.status);
    // Nothing may reach the normal output on a refusal, not even a table cut short, so a script
    // reading it never takes part of a result for the whole.
    EXPECT_EQ(commandOut.str(), "");
    EXPECT_EQ(collapsedSpaces(commandErr.str()), collapsedSpaces(c.err));
    EXPECT_EQ(folder.read("current.txt"), currentBefore);
    EXPECT_FALSE(folder.has("accounts.imported"));
  }
}

TEST_F(ImportCommand, IsRefusedWhileTheMenuIsOpen) {
  SKIP_WITHOUT_IN_PROCESS_LOCK();
  ASSERT_EQ(lockInstance(host.disk, instanceLockPath).state, InstanceLock::taken);
  folder.write("bank.csv", header + "2027-01-10,Bakery,-3.20,\n");
  std::ostringstream out, err;
  const std::string_view arguments[] = {"bank.csv", "--rules", "bank.rules", "--commit"};
  EXPECT_EQ(runImport(host, arguments, out, err, {}), 1);
  // The lock is tried before anything is shown: a refused import prints no table.
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), alreadyOpenMessage);
  EXPECT_EQ(folder.read("current.txt"), currentBefore);
  // The preview needs no lock.
  const std::string_view preview[] = {"bank.csv", "--rules", "bank.rules"};
  // The test has not given the lock back, so status 0 shows that the preview does not ask for it.
  // The streams are not emptied between the two calls, so only the status is checked.
  EXPECT_EQ(runImport(host, preview, out, err, {}), 0);
}

}  // namespace
