#include "import/statement_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view statementName = "bank.csv";
constexpr std::string_view rulesName = "bank.rules";

// A row as the tests expect it, in short.
struct ExpectedRow {
  std::size_t line;
  std::string_view date;    // YYYY-MM-DD
  std::string_view amount;  // plain decimal
  std::string_view description;
  std::string_view type;          // empty: none
  std::string_view who;           // empty: none
  std::string_view balance = "";  // empty: none
  std::string_view code = "";
  bool toSavings = false;
};

void expectRows(const Result<std::string, Statement>& statement, const std::vector<ExpectedRow>& expected) {
  ASSERT_TRUE(statement.done()) << statement.failure();
  const auto& rows = statement.value().rows;
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const StatementRow& row = rows[i];
    const ExpectedRow& want = expected[i];
    SCOPED_TRACE("row " + std::to_string(i + 1));
    EXPECT_EQ(row.line, want.line);
    EXPECT_EQ(isoDateText(row.date), want.date);
    EXPECT_EQ(row.amount.plainText(), want.amount);
    EXPECT_EQ(row.description, want.description);
    EXPECT_EQ(row.type.value_or(""), want.type);
    EXPECT_EQ(row.who.value_or(""), want.who);
    EXPECT_EQ(row.balance ? row.balance->plainText() : "", want.balance);
    EXPECT_EQ(row.code, want.code);
    EXPECT_EQ(row.toSavings, want.toSavings);
  }
}

Result<std::string, Statement> read(std::string_view statement, std::string_view rules) {
  return readStatement(statement, rules, statementName, rulesName);
}

// A German bank: ISO-8859-1, semicolons, DD.MM.YYYY, decimal commas with
// thousands points, header lines before the data.
TEST(StatementRows, GermanLayout) {
  const std::string_view rules =
      "skip 2\n"
      "separator ;\n"
      "encoding iso-8859-1\n"
      "fields date, , description, amount, balance\n"
      "date-format %d.%m.%Y\n"
      "decimal-mark ,\n"
      "who A\n"
      "if gehalt\n"
      " type salary\n"
      "if %description ^b\xC3\xA4"
      "cker|rewe\n"
      " type food\n"
      " who w\n";
  const std::string_view statement =
      "Kontoausz\xFCg;Girokonto\r\n"
      "\r\n"
      "Buchungstag;Valuta;Verwendungszweck;Betrag;Saldo\r\n"
      "01.12.2027;01.12.2027;Gehalt Dezember;1.665,70;3.165,70\r\n"
      "02.12.2027;02.12.2027;B\xE4"
      "ckerei M\xFCller;-3,5;3.162,20\r\n"
      "03.12.2027;03.12.2027;REWE Markt;-110,7;3.051,50\r\n"
      "04.12.2027;04.12.2027;Miete;-1.000;2.051,50\r\n";
  expectRows(read(statement, rules), {
                                         {4, "2027-12-01", "1665.7", "Gehalt Dezember", "salary", "A", "3165.7"},
                                         {5, "2027-12-02", "-3.5",
                                          "B\xC3\xA4"
                                          "ckerei M\xC3\xBCller",
                                          "food", "w", "3162.2"},
                                         {6, "2027-12-03", "-110.7", "REWE Markt", "food", "w", "3051.5"},
                                         {7, "2027-12-04", "-1000", "Miete", "", "A", "2051.5"},
                                     });
}

// A US bank: debit and credit columns, quoted commas, CR LF, a trailing
// separator, and a debit written with its minus sign, which still goes out.
TEST(StatementRows, UsDebitAndCreditColumns) {
  const std::string_view rules =
      "skip\n"
      "fields date, code, description, amount-out, amount-in,\n"
      "date-format %m/%d/%y\n"
      "type misc\n"
      "who t\n"
      "if ^12/03/27,1002,coffee\n"
      " type coffee\n";
  const std::string_view statement =
      "Date,Ref,Description,Debit,Credit,\r\n"
      "12/02/27,1001,\"Paycheck, ACME Inc.\",,\"1,200.00\",\r\n"
      "\"12/03/27\",\"1002\",\"Coffee, large\",4.50,,\r\n"
      "12/03/27,1003,\"Refund \"\"gift\"\"\",0.00,7.25,\r\n"
      "12/05/27,1004,Electric,-80.10,,\r\n";
  expectRows(read(statement, rules), {
                                         {2, "2027-12-02", "1200", "Paycheck, ACME Inc.", "misc", "t", "", "1001"},
                                         {3, "2027-12-03", "-4.5", "Coffee, large", "coffee", "t", "", "1002"},
                                         {4, "2027-12-03", "7.25", "Refund \"gift\"", "misc", "t", "", "1003"},
                                         {5, "2027-12-05", "-80.1", "Electric", "misc", "t", "", "1004"},
                                     });
}

// A UK bank: a byte-order mark, DD/MM/YYYY, signed amounts with a balance,
// newest first: the rows come oldest first, and rows of one date in the
// order of time, the reverse of the statement's.
TEST(StatementRows, UkNewestFirstWithBalance) {
  const std::string_view rules =
      "skip 1\n"
      "fields date, description, amount, balance\n"
      "date-format %d/%m/%Y\n"
      "newest-first\n"
      "account savings\n";
  const std::string_view statement =
      "\xEF\xBB\xBF"
      "Date,Description,Amount,Balance\n"
      "03/12/2027,Interest,\xC2\xA3"
      "1.20,\xC2\xA3"
      "501.20\n"
      "02/12/2027,Transfer in,500.00,500.00\n"
      "02/12/2027,Fee,(2.50),0.00\n"
      "01/12/2027,Opening,2.50,2.50\n";
  expectRows(read(statement, rules), {
                                         {5, "2027-12-01", "2.5", "Opening", "", "", "2.5", "", true},
                                         {4, "2027-12-02", "-2.5", "Fee", "", "", "0", "", true},
                                         {3, "2027-12-02", "500", "Transfer in", "", "", "500", "", true},
                                         {2, "2027-12-03", "1.2", "Interest", "", "", "501.2", "", true},
                                     });
}

// Without newest-first a row dated before the one above it (a late booking)
// takes its place by date; rows of one date keep the statement's order.
TEST(StatementRows, OldestFirstByDateKeepingTheOrderOfADay) {
  expectRows(
      read("2027-12-03,c,-3\n2027-12-01,a,-1\n2027-12-03,d,-4\n2027-12-02,b,-2\n", "fields date,description,amount\n"),
      {
          {2, "2027-12-01", "-1", "a", "", ""},
          {4, "2027-12-02", "-2", "b", "", ""},
          {1, "2027-12-03", "-3", "c", "", ""},
          {3, "2027-12-03", "-4", "d", "", ""},
      });
}

// skip in a block leaves the row out before any of its fields is read, so
// that a bank's closing line of another shape does no harm.
TEST(StatementRows, SkippedRowsAreLeftOutUnread) {
  expectRows(read("2027-12-01,Coffee,-2.10\n2027-12-02,Internal transfer,x\n,Closing balance\n",
                  "fields date,description,amount\n"
                  "if transfer\n skip\n"
                  "if ^,closing\n skip\n"),
             {{1, "2027-12-01", "-2.1", "Coffee", "", ""}});
  expectRows(read("Header\n", "skip 5\nfields date,amount\n"), {});
}

TEST(StatementRows, HledgersAssignmentsGiveOneNote) {
  const auto statement = read("2027-12-01,-1\n",
                              "fields date,amount\naccount1 assets:bank\nif .\n account2 expenses:x\n comment y\n"
                              "account1 assets:other\n");
  ASSERT_TRUE(statement.done()) << statement.failure();
  EXPECT_EQ(statement.value().notes,
            std::vector<std::string>{"The rules in bank.rules for account1, account2, comment are hledger's and "
                                     "mean nothing to the import: they are left out."});
  EXPECT_TRUE(read("2027-12-01,-1\n", "fields date,amount\n").value().notes.empty());
}

// A row that cannot be read refuses the whole statement, naming its line and
// field; the rules file's own refusal comes first.
TEST(StatementRows, UnreadableRowsRefuseTheStatement) {
  const std::string_view usual = "fields date, description, amount, balance\n";
  const std::string_view debitCredit = "fields date, description, amount-in, amount-out\ndate-format %m/%d/%y\n";
  const struct {
    std::string_view rules;
    std::string_view statement;
    std::string_view refusal;
  } cases[] = {
      {usual, "2027-12-01,Coffee,-2,10\n2027-02-30,Tea,-1,9\n",
       "bank.csv line 2, field date: \"2027-02-30\" is no day of the calendar"},
      {usual, "1999-12-31,Coffee,-2,10\n",
       "bank.csv line 1, field date: \"1999-12-31\" is outside the years 2000 to 2099"},
      {usual, "12/31/2027,Coffee,-2,10\n", "bank.csv line 1, field date: \"12/31/2027\" is not a date YYYY-MM-DD"},
      {usual, ",Coffee,-2,10\n", "bank.csv line 1, field date: \"\" is not a date YYYY-MM-DD"},
      {usual, "2027-12-01,Coffee,two,10\n",
       "bank.csv line 1, field amount: \"two\" is no amount with . as its decimal mark"},
      {usual, "2027-12-01,Coffee,,10\n", "bank.csv line 1, field amount: the row gives no amount"},
      {usual, "2027-12-01,Coffee,-2,ten\n",
       "bank.csv line 1, field balance: \"ten\" is no amount with . as its decimal mark"},
      {usual, "2027-12-01,\"Coffee\nand cake\",-2,10\n2027-12-01,Tea,-1\n",
       "bank.csv line 3: the row has no field balance (it has 3 fields, the fields list names it as field 4)"},
      {usual, "2027-12-01\n",
       "bank.csv line 1: the row has no field amount (it has 1 field, the fields list names "
       "it as field 3)"},
      {debitCredit, "12/01/27,Both,5.00,3.00\n", "bank.csv line 1: both amount-in and amount-out give an amount"},
      {debitCredit, "12/01/27,Neither,,\n", "bank.csv line 1: neither amount-in nor amount-out gives an amount"},
      {debitCredit, "12/01/27,Zeros,0.00,0\n", "bank.csv line 1: neither amount-in nor amount-out gives an amount"},
      {debitCredit, "12/01/27,Bad,,1.2.3\n",
       "bank.csv line 1, field amount-out: \"1.2.3\" is no amount with . as its decimal mark"},
      {"fields date, amount\nbogus\n", "2027-12-01,1\n",
       "bank.rules line 2: \"bogus\" is no rule of an import's rules file"},
  };
  for (const auto& c : cases) {
    const auto statement = read(c.statement, c.rules);
    ASSERT_TRUE(statement.failed()) << c.statement;
    EXPECT_EQ(statement.failure(), c.refusal) << c.statement;
  }
}

// A statement not valid in its declared encoding, or not CSV, is refused
// and named, never read in part.
TEST(StatementRows, StatementThatIsNoTextOrNoCsv) {
  const auto notUtf8 = read(
      "2027-12-01,B\xE4"
      "cker,-1\n",
      "fields date,description,amount\n");
  ASSERT_TRUE(notUtf8.failed());
  EXPECT_TRUE(notUtf8.failure().starts_with("bank.csv cannot be read: ")) << notUtf8.failure();
  const auto open = read("2027-12-01,\"Coffee,-1\n", "fields date,description,amount\n");
  ASSERT_TRUE(open.failed());
  EXPECT_TRUE(open.failure().starts_with("bank.csv cannot be read as CSV: ")) << open.failure();
}

}  // namespace
