// accounts export run in-process on small households: the exact journal
// and CSV, the notes, the refusals and the exit status; and the pieces it is
// made of: the journal's words and plain amounts.
#include "export/export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/account_names.h"
#include "export/beancount_names.h"
#include "export/household_books.h"
#include "ledger/exact_decimal.h"
#include "ledger/ledger_paths.h"
#include "ledger/transaction_record.h"
#include "support/journal_words.h"
#include "support/subcommand_fixture.h"
#include "terminal/message.h"

namespace {

// A household with every kind of booking: opening balances in both files
// (in two cases), a transfer and a half of one in each file, a refund that
// keeps food under expenses, a date that is not a calendar date, amounts in
// the notations the files use, and types that need escapes.
const std::string householdCurrent =
    "1 01/01/27 Opening A 2500\n"
    "2 01/05/27 food t -12.50\n"
    "3 01/07/27 Trans A -300\n"
    "4 01/09/27 Pay w 2000\n"
    "5 02/30/27 Food T -3\n"
    "6 01/10/27 food W 1.5\n"
    "7 01/11/27 a:b\x1b;[ t 1.23457e+006\n"
    "8 01/12/27 Trans A 100\n"
    "9 02/01/27 a.b t -1\n"
    "10 02/01/27 a_b w -2\n"
    "11 02/02/27 =x\xe2\x80\xae\xff t +007.50\n"
    "0 00/00/00 none n 0  \n";
const std::string householdSavings =
    "1 01/01/27 opening A 5000\n"
    "2 01/07/27 Trans A 300\n"
    "3 01/20/27 Interest A 1e-005\n"
    "4 01/25/27 Trans A -50\n"
    "0 00/00/00 none n 0  \n";

const std::string householdJournal = R"(2027-01-01 (1) Opening
    ; type: Opening
    ; who: A
    assets:current  2500.00
    equity:opening balances  -2500.00

2027-01-05 (2) food
    ; type: food
    ; who: t
    assets:current  -12.50
    expenses:food  12.50

2027-01-07 (3) Trans
    ; type: Trans
    ; who: A
    ; savings-number: 2
    assets:current  -300.00
    assets:savings  300.00

2027-01-09 (4) Pay
    ; type: Pay
    ; who: w
    assets:current  2000.00
    income:Pay  -2000.00

; current.txt, transaction 5, not a calendar date: 02/30/27 Food T -3.00

2027-01-10 (6) food
    ; type: food
    ; who: W
    assets:current  1.50
    expenses:food  -1.50

2027-01-11 (7) a\x3ab\x1b\x3b\x5b
    ; type: a\x3ab\x1b\x3b\x5b
    ; who: t
    assets:current  1234570.00
    income:a\x3ab\x1b\x3b\x5b  -1234570.00

2027-01-12 (8) Trans
    ; type: Trans
    ; who: A
    assets:current  100.00
    equity:unpaired transfers  -100.00

2027-02-01 (9) a.b
    ; type: a.b
    ; who: t
    assets:current  -1.00
    expenses:a.b  1.00

2027-02-01 (10) a_b
    ; type: a_b
    ; who: w
    assets:current  -2.00
    expenses:a_b  2.00

2027-02-02 (11) \x3dx\u202e\xff
    ; type: \x3dx\u202e\xff
    ; who: t
    assets:current  7.50
    income:\x3dx\u202e\xff  -7.50

2027-01-01 (1) opening
    ; type: opening
    ; who: A
    assets:savings  5000.00
    equity:opening balances  -5000.00

2027-01-20 (3) Interest
    ; type: Interest
    ; who: A
    assets:savings  0.00001
    income:Interest  -0.00001

2027-01-25 (4) Trans
    ; type: Trans
    ; who: A
    assets:savings  -50.00
    equity:unpaired transfers  50.00

)";

// The four fixed accounts are opened first and the types follow in the order they first appear,
// all on 2027-01-01, the earliest date in the books. Types stand in quoted strings here, where a
// backslash has to be doubled, so the journal's \x3a is written \\x3a.
const std::string householdBeancount = R"(2027-01-01 open Assets:Current
2027-01-01 open Equity:Opening-Balances
2027-01-01 open Assets:Savings
2027-01-01 open Equity:Unpaired-Transfers
2027-01-01 open Expenses:Xfood
2027-01-01 open Income:Pay
2027-01-01 open Income:Xa-3Ab-1B-3B-5B
2027-01-01 open Expenses:Xa-2Eb
2027-01-01 open Expenses:Xa-5Fb
2027-01-01 open Income:X-3Dx-E2-80-AE-FF
2027-01-01 open Income:Interest

2027-01-01 * "Opening"
  type: "Opening"
  number: "1"
  who: "A"
  Assets:Current  2500.00 EUR
  Equity:Opening-Balances  -2500.00 EUR

2027-01-05 * "food"
  type: "food"
  number: "2"
  who: "t"
  Assets:Current  -12.50 EUR
  Expenses:Xfood  12.50 EUR

2027-01-07 * "Trans"
  type: "Trans"
  number: "3"
  who: "A"
  savings-number: "2"
  Assets:Current  -300.00 EUR
  Assets:Savings  300.00 EUR

2027-01-09 * "Pay"
  type: "Pay"
  number: "4"
  who: "w"
  Assets:Current  2000.00 EUR
  Income:Pay  -2000.00 EUR

; current.txt, transaction 5, not a calendar date: 02/30/27 Food T -3.00

2027-01-10 * "food"
  type: "food"
  number: "6"
  who: "W"
  Assets:Current  1.50 EUR
  Expenses:Xfood  -1.50 EUR

2027-01-11 * "a\\x3ab\\x1b\\x3b\\x5b"
  type: "a\\x3ab\\x1b\\x3b\\x5b"
  number: "7"
  who: "t"
  Assets:Current  1234570.00 EUR
  Income:Xa-3Ab-1B-3B-5B  -1234570.00 EUR

2027-01-12 * "Trans"
  type: "Trans"
  number: "8"
  who: "A"
  Assets:Current  100.00 EUR
  Equity:Unpaired-Transfers  -100.00 EUR

2027-02-01 * "a.b"
  type: "a.b"
  number: "9"
  who: "t"
  Assets:Current  -1.00 EUR
  Expenses:Xa-2Eb  1.00 EUR

2027-02-01 * "a_b"
  type: "a_b"
  number: "10"
  who: "w"
  Assets:Current  -2.00 EUR
  Expenses:Xa-5Fb  2.00 EUR

2027-02-02 * "\\x3dx\\u202e\\xff"
  type: "\\x3dx\\u202e\\xff"
  number: "11"
  who: "t"
  Assets:Current  7.50 EUR
  Income:X-3Dx-E2-80-AE-FF  -7.50 EUR

2027-01-01 * "opening"
  type: "opening"
  number: "1"
  who: "A"
  Assets:Savings  5000.00 EUR
  Equity:Opening-Balances  -5000.00 EUR

2027-01-20 * "Interest"
  type: "Interest"
  number: "3"
  who: "A"
  Assets:Savings  0.00001 EUR
  Income:Interest  -0.00001 EUR

2027-01-25 * "Trans"
  type: "Trans"
  number: "4"
  who: "A"
  Assets:Savings  -50.00 EUR
  Equity:Unpaired-Transfers  50.00 EUR

)";

// Runs the export through runCommand, which leaves the output in commandOut and commandErr. Tests
// that export more than once compare these with the latest run alone, so output must not add up
// from run to run.
class ExportTest : public SubcommandTest {
 protected:
  ExportTest() : SubcommandTest(runExport) {}
  // Replaces any earlier file of that name. The stream closes at the end of the statement, so the
  // text is on disk before an export reads it.
  static void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  void household() {
    write("current.txt", householdCurrent);
    write("savings.txt", householdSavings);
  }
  int exportBooks(std::vector<std::string_view> arguments) { return runCommand(std::move(arguments)); }
};

TEST_F(ExportTest, JournalOfAHousehold) {
  household();
  EXPECT_EQ(exportBooks({}), 0);
  EXPECT_EQ(commandOut.str(), householdJournal);
  // The two halves are current's 100 and savings' -50, and the transaction without a calendar date
  // is current's 02/30/27. Notes go to the error stream, so the journal can be sent to a file
  // without them.
  EXPECT_EQ(commandErr.str(),
            "Note: 2 unpaired transfer halves go to equity:unpaired transfers.\n"
            "Note: 1 transaction without a calendar date is left as a comment.\n");
}

TEST_F(ExportTest, BeancountOfAHousehold) {
  household();
  EXPECT_EQ(exportBooks({"--beancount", "--commodity", "EUR"}), 0);
  EXPECT_EQ(commandOut.str(), householdBeancount);
  EXPECT_EQ(commandErr.str(),
            "Note: 2 unpaired transfer halves go to Equity:Unpaired-Transfers.\n"
            "Note: 1 transaction without a calendar date is left as a comment.\n");
  // Without a currency, XXX, the code for no currency.
  EXPECT_EQ(exportBooks({"--beancount"}), 0);
  // Run again without --commodity, as Beancount needs a currency on every amount.
  EXPECT_NE(commandOut.str().find("  Assets:Current  2500.00 XXX\n"), std::string::npos);
}

TEST_F(ExportTest, CsvOfAHouseholdWithACommodity) {
  household();
  EXPECT_EQ(exportBooks({"--csv", "--commodity", "X.1"}), 0);
  // Each dated record is a row with its own sign, so both halves of the 300 transfer appear.
  // Number 5 is missing, as its date is no calendar date. Types keep their raw bytes, except that
  // =x gets an apostrophe in front so that a spreadsheet does not take it for a formula. X.1 needs
  // no quotes here, unlike in the journal.
  EXPECT_EQ(commandOut.str(),
            "date,account,number,type,who,amount,commodity\r\n"
            "2027-01-01,current,1,Opening,A,2500.00,X.1\r\n"
            "2027-01-05,current,2,food,t,-12.50,X.1\r\n"
            "2027-01-07,current,3,Trans,A,-300.00,X.1\r\n"
            "2027-01-09,current,4,Pay,w,2000.00,X.1\r\n"
            "2027-01-10,current,6,food,W,1.50,X.1\r\n"
            "2027-01-11,current,7,a:b\x1b"
            ";[,t,1234570.00,X.1\r\n"
            "2027-01-12,current,8,Trans,A,100.00,X.1\r\n"
            "2027-02-01,current,9,a.b,t,-1.00,X.1\r\n"
            "2027-02-01,current,10,a_b,w,-2.00,X.1\r\n"
            "2027-02-02,current,11,'=x\xe2"
            "\x80"
            "\xae"
            "\xff"
            ",t,7.50,X.1\r\n"
            "2027-01-01,savings,1,opening,A,5000.00,X.1\r\n"
            "2027-01-07,savings,2,Trans,A,300.00,X.1\r\n"
            "2027-01-20,savings,3,Interest,A,0.00001,X.1\r\n"
            "2027-01-25,savings,4,Trans,A,-50.00,X.1\r\n");
  EXPECT_EQ(commandErr.str(), "Note: 1 transaction without a calendar date is left out.\n");
}

// Counts the calls of the callback in the test below. It stands outside the test because that
// lambda captures nothing.
int unchangedRequests = 0;

// What the caller says of the output stream: every form asks for its bytes
// unchanged, and a CSV for a terminal shows control characters escaped.
TEST_F(ExportTest, TheCallerSaysWhatTheOutputIs) {
  write("current.txt", "1 01/11/27 a\x1b t 1\n" + std::string(ledgerEndMarker));
  // Set back here so that running the test again in the same process still starts from nothing.
  unchangedRequests = 0;
  const OutputKind terminal{true, defaultCharset(), [] { ++unchangedRequests; }};
  EXPECT_EQ(runCommand({"--csv"}, terminal), 0);
  // A raw escape byte could drive the terminal, so it is shown as \x1b, whereas the test above,
  // which names no terminal, gets the byte itself.
  EXPECT_EQ(commandOut.str(),
            "date,account,number,type,who,amount\r\n"
            "2027-01-11,current,1,a\\x1b,t,1.00\r\n");
  EXPECT_EQ(runCommand({}, terminal), 0);
  EXPECT_EQ(runCommand({"--beancount"}, terminal), 0);
  // One request for each of the three exports, whatever the form.
  EXPECT_EQ(unchangedRequests, 3);
}

TEST_F(ExportTest, CommodityOnEveryAmountQuotedUnlessLetters) {
  write("current.txt", "1 03/04/27 food t -2\n0 00/00/00 none n 0  \n");
  // A code of letters in either case stands bare; a digit, an apostrophe, a dash, a point or an
  // underscore puts it in double quotes, without which the tools could not tell where the code
  // begins or ends.
  const struct {
    std::string_view code;
    std::string_view written;
  } cases[] = {{"EUR", "EUR"}, {"eur", "eur"}, {"X1", "\"X1\""}, {"A'B", "\"A'B\""}, {"E-_.", "\"E-_.\""}};
  for (const auto& c : cases) {
    EXPECT_EQ(exportBooks({"--commodity", c.code}), 0);
    const std::string written(c.written);
    // The code must follow both amounts, the one in assets:current and its opposite in
    // expenses:food, or the two would not cancel.
    EXPECT_EQ(commandOut.str(), "2027-03-04 (1) food\n    ; type: food\n    ; who: t\n    assets:current  -2.00 " +
                                    written + "\n    expenses:food  2.00 " + written + "\n\n")
        << c.code;
  }
}

// Transfers pair in file order: each Trans line of current.txt with the
// first Trans line of savings.txt not yet paired that has the same date and
// the opposite amount, written in any notation.
TEST_F(ExportTest, TransfersPairInFileOrder) {
  // Current's 1 takes savings' 1, as 3e+002 is 300. Current's 2 then takes savings' 3, because
  // savings' 2 has another date, and current's 3 takes savings' 4. Left over are current's 50 and
  // savings' 300 of 01/08/27.
  write("current.txt",
        "1 01/07/27 Trans A -300\n2 01/07/27 Trans A -300\n3 01/08/27 Trans A 200\n4 01/09/27 Trans A 50\n"
        "0 00/00/00 none n 0  \n");
  write("savings.txt",
        "1 01/07/27 Trans A 3e+002\n2 01/08/27 Trans A 300\n3 01/07/27 Trans A 300.0\n4 01/08/27 Trans A -200\n"
        "5 01/09/27 trans A -50\n0 00/00/00 none n 0  \n");
  EXPECT_EQ(exportBooks({}), 0);
  const std::string text = commandOut.str();
  for (const std::string_view pair : {"(1) Trans\n    ; type: Trans\n    ; who: A\n    ; savings-number: 1\n",
                                      "(2) Trans\n    ; type: Trans\n    ; who: A\n    ; savings-number: 3\n",
                                      "(3) Trans\n    ; type: Trans\n    ; who: A\n    ; savings-number: 4\n"})
    EXPECT_NE(text.find(pair), std::string::npos) << pair;
  // Savings does have -50 on this date, but its type is trans, so it is no half of a transfer and
  // current's 50 stays unpaired.
  EXPECT_NE(text.find("2027-01-09 (4) Trans\n    ; type: Trans\n    ; who: A\n    assets:current  50.00\n"
                      "    equity:unpaired transfers  -50.00\n"),
            std::string::npos);
  EXPECT_NE(text.find("2027-01-08 (2) Trans\n    ; type: Trans\n    ; who: A\n    assets:savings  300.00\n"
                      "    equity:unpaired transfers  -300.00\n"),
            std::string::npos);
  // A type trans in lower case is a type like any other.
  EXPECT_NE(text.find("    assets:savings  -50.00\n    expenses:trans  50.00\n"), std::string::npos);
  // The notes count the 50 of current and the 300 of savings; the lower-case trans is not among
  // them.
  EXPECT_EQ(commandErr.str(), "Note: 2 unpaired transfer halves go to equity:unpaired transfers.\n");
}

// A type is one account whichever file holds it, placed by its balance in
// both: here money out on balance, so the savings line's refund goes to
// expenses:food too, and a type whose balance is zero is income.
TEST_F(ExportTest, ATypeIsOneAccountByItsBalanceInBothFiles) {
  // Food comes to -10 + 4 = -6 over both files, so it is an expense. Gift comes to -5 + 5 = 0 and
  // is income, although its line in current.txt is money out.
  write("current.txt", "1 01/02/27 food t -10\n2 01/03/27 gift w -5\n0 00/00/00 none n 0  \n");
  write("savings.txt", "1 01/04/27 food t 4\n2 01/05/27 gift w 5\n0 00/00/00 none n 0  \n");
  EXPECT_EQ(exportBooks({}), 0);
  const std::string text = commandOut.str();
  EXPECT_NE(text.find("    assets:current  -10.00\n    expenses:food  10.00\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    assets:savings  4.00\n    expenses:food  -4.00\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    assets:current  -5.00\n    income:gift  5.00\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    assets:savings  5.00\n    income:gift  -5.00\n"), std::string::npos) << text;
  EXPECT_EQ(exportBooks({"--beancount"}), 0);
  const std::string beancount = commandOut.str();
  // The first and the last place found are the same, so the account is opened no more than once;
  // Beancount reports a second opening as an error.
  EXPECT_EQ(beancount.find("open Expenses:Xfood\n"), beancount.rfind("open Expenses:Xfood\n")) << beancount;
  EXPECT_NE(beancount.find("open Income:Xgift\n"), std::string::npos) << beancount;
  EXPECT_EQ(beancount.find("Income:Xfood"), std::string::npos) << beancount;
}

TEST_F(ExportTest, EmptyAndMissingLedgersAreEmptyBooks) {
  // savings.txt is not written at all. A missing ledger counts as one without records, unlike a
  // file that exists but is empty, which the next test refuses.
  write("current.txt", "0 00/00/00 none n 0  \n");
  EXPECT_EQ(exportBooks({}), 0);
  EXPECT_EQ(commandOut.str(), "");
  EXPECT_EQ(exportBooks({"--csv"}), 0);
  // The heading is written even without rows, and it has no commodity column unless a commodity
  // was asked for.
  EXPECT_EQ(commandOut.str(), "date,account,number,type,who,amount\r\n");
  EXPECT_EQ(commandErr.str(), "");
}

// A damaged or unreadable ledger exports nothing at all, whichever it is.
TEST_F(ExportTest, ALedgerThatDoesNotReadExportsNothing) {
  const struct {
    const char* name;
    std::string current;
    std::string savings;
    std::string message;
  } cases[] = {
      {"damaged current", "1 01/01/27 food t 12abc\n", householdSavings,
       "accounts export: current.txt is damaged at line 1: the amount \"12abc\" is not a number. Nothing was "
       "exported.\n"},
      {"damaged savings at its last line", householdCurrent, "1 01/01/27 food t 1\n2 01/02/27 food\n",
       "accounts export: savings.txt is damaged at line 2: the file ends in the middle of a record. Nothing was "
       "exported.\n"},
      {"current cut between records", "1 01/01/27 food t 1\n2 01/02/27 food t 2\n", householdSavings,
       "accounts export: current.txt is damaged at line 2: the file ends without its closing line \"0 00/00/00 none "
       "n 0\". Nothing was exported.\n"},
      {"empty savings", householdCurrent, "",
       "accounts export: savings.txt is damaged at line 1: the file ends without its closing line \"0 00/00/00 none "
       "n 0\". Nothing was exported.\n"},
      {"a line after current's closing line", householdCurrent + "9 01/09/27 food w -9\n", householdSavings,
       "accounts export: current.txt is damaged at line 13: text follows the closing line. Nothing was "
       "exported.\n"},
  };
  for (const auto& c : cases) {
    write("current.txt", c.current);
    write("savings.txt", c.savings);
    // Damage in savings.txt comes to light after current.txt has been read, so in neither form may
    // a row have gone out by then.
    for (const bool csv : {false, true}) {
      EXPECT_EQ(exportBooks(csv ? std::vector<std::string_view>{"--csv"} : std::vector<std::string_view>{}), 1)
          << c.name;
      EXPECT_EQ(commandOut.str(), "") << c.name;
      // The messages are longer than a line of the screen, so the expected text is wrapped in the
      // same way.
      EXPECT_EQ(commandErr.str(), wrapMessage(c.message)) << c.name;
    }
  }
  write("current.txt", householdCurrent);
  std::filesystem::remove("savings.txt");
  // A folder under the ledger's name exists but cannot be read as a file. It must fail like damage
  // does and not pass for a missing ledger, which would give books without the savings.
  std::filesystem::create_directory("savings.txt");
  EXPECT_EQ(exportBooks({}), 1);
  EXPECT_EQ(commandOut.str(), "");
  EXPECT_TRUE(commandErr.str().starts_with("accounts export: savings.txt ")) << commandErr.str();
  // The system's own reason stands in the middle, so only the two ends are compared. They are
  // looked for in parts because the wrapping may break the line between was and exported.
  EXPECT_NE(commandErr.str().find(" Nothing was"), std::string::npos) << commandErr.str();
  EXPECT_TRUE(commandErr.str().ends_with("exported.\n")) << commandErr.str();
}

TEST_F(ExportTest, OutputThatCannotBeWrittenIsAFailure) {
  household();
  std::ostringstream broken;
  // A stream in this state refuses every write, as one to a full disk would in the end. The export
  // is called directly here because runCommand would write to commandOut.
  broken.setstate(std::ios::badbit);
  EXPECT_EQ(runExport(host.disk, {}, broken, commandErr), 1);
  EXPECT_EQ(commandErr.str(), wrapMessage("accounts export: the output could not be written whole, so it is not the "
                                          "household's books.\n"));
}

TEST_F(ExportTest, BadOptionsAreOneLineAndStatusTwo) {
  household();
  // The household reads well, so each refusal comes from the options alone. A long unknown option
  // is cut short to keep its message on one line, and 25 letters are one more than a code may
  // have. With E before --beancount the code is still refused, so the check cannot depend on the
  // order of the options.
  const struct {
    std::vector<std::string_view> arguments;
    std::string_view error;
  } cases[] = {
      {{"--jounral"}, "unknown option \"--jounral\" (see --help)"},
      {{"--household=/home/someone/accounts"}, "unknown option \"--household=/home/so...\" (see --help)"},
      {{"--csv", "--csv"}, "give one of --csv and --beancount, once"},
      {{"--beancount", "--csv"}, "give one of --csv and --beancount, once"},
      {{"--beancount", "--commodity", "eur"}, "Beancount takes no such currency (see accounts export --help)"},
      {{"--commodity", "E", "--beancount"}, "Beancount takes no such currency (see accounts export --help)"},
      {{"--commodity"}, "--commodity needs a code"},
      {{"--commodity", "E U"}, "--commodity takes 1 to 24 letters, digits and ' . _ -"},
      {{"--commodity", "\xe2\x82\xac"}, "--commodity takes 1 to 24 letters, digits and ' . _ -"},
      {{"--commodity", "ABCDEFGHIJKLMNOPQRSTUVWXY"}, "--commodity takes 1 to 24 letters, digits and ' . _ -"},
      {{"--commodity", "EUR", "--commodity", "EUR"}, "--commodity is given twice"},
      {{"--commodity", "m"}, "--commodity takes no h, m or s: Ledger reads them as time"},
      {{"--csv", "--commodity", "h"}, "--commodity takes no h, m or s: Ledger reads them as time"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exportBooks(c.arguments), 2) << c.error;
    EXPECT_EQ(commandOut.str(), "");
    const std::string expected = "accounts export: " + std::string(c.error) + "\n";
    EXPECT_EQ(commandErr.str(), expected);
    // Wrapping leaves the message as it is, which shows that it fits on one line.
    EXPECT_EQ(wrapMessage(expected), expected) << "one line: " << c.error;
  }
}

TEST_F(ExportTest, HelpFitsTheScreen) {
  EXPECT_EQ(exportBooks({"--help"}), 0);
  EXPECT_NE(commandOut.str().find("--commodity CODE"), std::string::npos);
  std::istringstream lines(commandOut.str());
  // The size counts bytes, which is the width on the screen as long as the help is plain ASCII.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), messageWidth) << line;
}

TEST(JournalWord, EscapesWhatTheToolsCouldMisread) {
  const struct {
    std::string_view type;
    std::string_view written;
  } cases[] = {
      {"food", "food"},
      {"Food", "Food"},
      {"a.b", "a.b"},
      {"a_b", "a_b"},
      {"a-b/c", "a-b/c"},
      {"a:b", "a\\x3ab"},
      {";x", "\\x3bx"},
      {"#x", "\\x23x"},
      {"[x](y)", "\\x5bx\\x5d\\x28y\\x29"},
      {"a\\x3ab", "a\\x5cx3ab"},
      {"x,y|z", "x\\x2cy\\x7cz"},
      {"*!@=", "\\x2a\\x21\\x40\\x3d"},
      {"\x1b[c", "\\x1b\\x5bc"},
      {std::string_view("\0\x7f", 2), "\\x00\\x7f"},
      {"Gesch\xc3\xa4"
       "ft",
       "Gesch\xc3\xa4"
       "ft"},
      {"\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x9c\xac"},
      {"\xf0\x9f\x8d\x95", "\xf0\x9f\x8d\x95"},
      {"x\xc2\x9b", "x\\u009b"},
      {"a\xc2\xa0"
       "b",
       "a\\u00a0b"},
      {"\xe2\x80\xaeok", "\\u202eok"},
      {"\xe2\x81\xa6", "\\u2066"},
      {"\xef\xbb\xbf", "\\ufeff"},
      {"\xf3\xa0\x80\x81", "\\U000e0001"},
      {"\xd8\x80"
       "1",
       "\\u06001"},
      {"\xf0\x9d\x85\xb3", "\\U0001d173"},
      {"\x9b", "\\x9b"},
      {"\xc3(", "\\xc3\\x28"},
      {"\xc0\xaf", "\\xc0\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"\xe2\x82", "\\xe2\\x82"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(journalWord(c.type), c.written) << c.type;
    // Reading back has to give the bytes of the type itself, malformed ones included, since the
    // tests against hledger match accounts to report rows this way.
    EXPECT_EQ(readJournalWord(journalWord(c.type)), c.type) << c.type;
  }
}

// Distinct words never share a text: random words of the bytes that matter
// read back to themselves.
TEST(JournalWord, ReadsBackToTheSameBytes) {
  // The pieces are chosen to join into something else: a backslash before x3a looks like an
  // escape, and the bytes c3 and a4 side by side are the same letter as the piece that holds both.
  const std::string_view pieces[] = {"a",        "A",
                                     ".",        "_",
                                     ":",        "\\",
                                     "x3a",      "\xc3\xa4",
                                     "\xc3",     "\xa4",
                                     "\xc2\x9b", "\xe2\x80\xae",
                                     "\xe2\x80", "\xf0\x9f\x8d\x95",
                                     "\xff",     "\x1b",
                                     "u202e",    "/"};
  std::mt19937 random(27);
  std::set<std::string> texts;
  std::set<std::string> words;
  for (int i = 0; i < 5000; ++i) {
    std::string word;
    // One to four pieces, so short words repeat often; the sets below count each once.
    for (std::size_t n = 1 + random() % 4; n > 0; --n) word += pieces[random() % std::size(pieces)];
    const std::string text = journalWord(word);
    ASSERT_EQ(readJournalWord(text), word);
    // No blank, control character or DEL may be left, as these could end a word or a line in the
    // journal. Bytes from 0x80 up are allowed, because valid letters beyond ASCII stay as they
    // are.
    for (const unsigned char c : text) ASSERT_TRUE(c >= 0x21 && c != 0x7f) << text;
    words.insert(word);
    texts.insert(text);
  }
  // As many texts as words means that no two words were written alike, so two types can never
  // share an account.
  EXPECT_EQ(texts.size(), words.size());
}

TEST(BeancountName, CapitalOrDigitFirstThenLettersDigitsAndDashes) {
  // A name that would not begin with a capital or a digit gets an X in front, and so does one that
  // already begins with X: otherwise the types Xmas and mas would both be Xmas. Any other byte
  // becomes a dash and two capital hex digits. The dash is such a byte itself, so A-2D turns into
  // A-2D2D and cannot be mistaken for A followed by a dash.
  const struct {
    std::string_view type;
    std::string_view name;
  } cases[] = {
      {"Food", "Food"},
      {"food", "Xfood"},
      {"Xmas", "XXmas"},
      {"xmas", "Xxmas"},
      {"2nd", "2nd"},
      {"a.b", "Xa-2Eb"},
      {"a_b", "Xa-5Fb"},
      {"a:b", "Xa-3Ab"},
      {"-1", "X-2D1"},
      {"A-2D", "A-2D2D"},
      {"\\x1b", "X-5Cx1b"},
      {"\x1b", "X-1B"},
      {"\x1b[c", "X-1B-5Bc"},
      {"Gesch\xc3\xa4"
       "ft",
       "Gesch-C3-A4ft"},
      {"\xff", "X-FF"},
      {"\xe2\x80\xae", "X-E2-80-AE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(beancountName(c.type), c.name) << c.type;
    EXPECT_EQ(readBeancountName(beancountName(c.type)), c.type) << c.type;
  }
  std::mt19937 random(28);
  for (int i = 0; i < 5000; ++i) {
    // One to nine bytes of any value, zero and broken UTF-8 included, since a ledger's type may
    // hold any of them.
    std::string type;
    for (std::size_t n = 1 + random() % 9; n > 0; --n) type += static_cast<char>(random() % 256);
    const std::string name = beancountName(type);
    // A name that reads back to its type can belong to no other type, so this also shows that
    // accounts do not collide.
    ASSERT_EQ(readBeancountName(name), type);
    ASSERT_TRUE((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')) << name;
    for (const char c : name)
      ASSERT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') << name;
  }
}

TEST(BeancountCurrency, BeancountsOwnRule) {
  // The shortest code has two characters and the longest here has 24. It begins with a capital,
  // ends with a capital or a digit, and may hold the marks ' . _ - in between.
  for (const std::string_view code : {"XXX", "EUR", "E1", "A'B", "A.B", "A_B", "A-B", "ABCDEFGHIJKLMNOPQRSTUVWX"})
    EXPECT_TRUE(beancountCurrency(code)) << code;
  // Each breaks one part of the rule: too short, small letters, a digit first, a mark last, a
  // blank, 25 characters, and a capital that is not ASCII.
  for (const std::string_view code :
       {"", "E", "eur", "1EU", "EU-", "EU.", "E U", "ABCDEFGHIJKLMNOPQRSTUVWXY", "\xc3\x84U"})
    EXPECT_FALSE(beancountCurrency(code)) << code;
}

// The plain decimal of the file's text, and the books' form of it: at least
// two decimals, so that every tool's balances show the cents, and every
// further one the value needs, as ExactDecimal::text writes a sum.
TEST(PlainAmount, ExactDecimalOfTheFileText) {
  // The conversion works on the digits of the text and not on a float: 1.23457e+006 moves its
  // point six places to 1234570, and 1.4e-045 stays 1.4 and does not become 1.4013. A zero loses
  // its sign, and zeros that carry no value go, except for those that fill up the cents.
  const struct {
    std::string_view text;
    std::string_view plain;
    std::string_view withCents;
  } cases[] = {
      {"12.5", "12.5", "12.50"},
      {"-45.5", "-45.5", "-45.50"},
      {"12.50", "12.5", "12.50"},
      {"2500.00", "2500", "2500.00"},
      {"2500", "2500", "2500.00"},
      {"+007.50", "7.5", "7.50"},
      {".5", "0.5", "0.50"},
      {"-.25", "-0.25", "-0.25"},
      {"5.", "5", "5.00"},
      {"-0", "0", "0.00"},
      {"-0.000", "0", "0.00"},
      {"0", "0", "0.00"},
      {"1.23457e+006", "1234570", "1234570.00"},
      {"1e-005", "0.00001", "0.00001"},
      {"-1.5E2", "-150", "-150.00"},
      {"3.40282e+038", "340282000000000000000000000000000000000", "340282000000000000000000000000000000000.00"},
      {"1.4e-045", "0.0000000000000000000000000000000000000000000014",
       "0.0000000000000000000000000000000000000000000014"},
      {"100e-2", "1", "1.00"},
      {"-0.5", "-0.5", "-0.50"},
      {"0.001", "0.001", "0.001"},
      {"-0.125", "-0.125", "-0.125"},
      {"-358.21", "-358.21", "-358.21"},
      {"0.05", "0.05", "0.05"},
      {"05.25", "5.25", "5.25"},
      {"-0.0", "0", "0.00"},
      {"12.", "12", "12.00"},
  };
  for (const auto& c : cases) {
    // The text already in the string must survive, as the functions add to its end.
    std::string plain = "x";
    appendPlainAmount(plain, c.text);
    EXPECT_EQ(plain, std::string("x").append(c.plain)) << c.text;
    // What stands in front has a sign, a point and digits of its own, so a function that looked at
    // the whole string, and not just at the part it adds, would be caught.
    std::string withCents = "-1.5 ";
    appendAmountWithCents(withCents, c.text);
    EXPECT_EQ(withCents, std::string("-1.5 ").append(c.withCents)) << c.text;
    // A sum and a single amount must be written alike, because the tests compare them as text.
    EXPECT_EQ(ExactDecimal::fromText(c.text).text(), c.withCents) << c.text;
  }
  // The opposite of a zero is that zero.
  EXPECT_EQ(oppositeAmount("0.00"), "0.00");
  // The sign is turned in the text itself and the decimals stay as they are, so both postings of a
  // transaction show the same digits.
  EXPECT_EQ(oppositeAmount("0.001"), "-0.001");
  EXPECT_EQ(oppositeAmount("-45.50"), "45.50");
}

}  // namespace
