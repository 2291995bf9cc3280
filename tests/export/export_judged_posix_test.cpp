// accounts export judged by hledger and Ledger themselves: generated
// households (odd types, every notation of an amount, transfers and halves of
// them, opening balances, both people, several years, dates that are not
// calendar dates) are exported, and the tools must read the journal
// unchanged and give the ledgers' exact sums, the report's monthly grid and
// each person's totals. The tools must be installed: a missing one fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "export/account_names.h"
#include "export/export.h"
#include "export/export_options.h"
#include "ledger/amount_format.h"
#include "ledger/calendar_date.h"
#include "ledger/data_files.h"
#include "ledger/exact_decimal.h"
#include "ledger/exact_ledger.h"
#include "ledger/number_text.h"
#include "report/report.h"
#include "support/journal_words.h"
#include "support/screen_fixture.h"
#include "support/tool_run.h"
#include "terminal/message.h"

namespace {

// One record as the text its file will hold. It has no number, since ledgerText numbers the lines
// by their place.
struct Line {
  std::string date, type, who, amount;
};

// The records the two files are written from, kept so that the tests can work out the expected
// sums without asking the export.
struct Household {
  std::vector<Line> current;
  std::vector<Line> savings;
};

// Types with the bytes that make trouble, and pairs that must stay apart.
const std::vector<std::string> oddTypes = {
    "food",
    "Food",
    "a.b",
    "a_b",
    "a:b",
    "x;y",
    "[br]",
    "(p)",
    "#h",
    "\\x3a",
    "ctl\x1b[2J",
    "nul\x7f",
    "bad\xff\xfe",
    "c1\xc2\x9b",
    "rlo\xe2\x80\xae",
    "nb\xc2\xa0sp",
    "Gesch\xc3\xa4"
    "ft",
    "\xe6\x97\xa5",
    "=SUM(1)",
    "tab,comma",
    "Opening",
    "OPENING",
    "opening",
    "Trans",
    "trans",
    "Pay",
    "*star",
    "@at",
};
// Several codes share a first letter with another: t, T, tom and the one ending in a stray byte
// all begin with t in either case, and w, W and Wen with w. The queries for one person go by that
// first letter, so they must gather all of these.
const std::vector<std::string> whoCodes = {"t", "T", "w", "W", "A", "x", "tom", "Wen", "\x1bt", "t\xff"};
// The values run from about 3.4e+038 down to 1.4e-045, so an exact sum can need more than 80
// digits. A float or a double on any side of the comparison would lose the small ones, which is
// why the tests add with ExactSum.
const std::vector<std::string> amounts = {"12.5",  "-45.5", "-12.50",        "1.23457e+006", "1e-005",  "+007.50",
                                          ".5",    "-0",    "-3.40282e+038", "2500",         "-0.125",  "-1E2",
                                          "300.0", "-7",    "0.001",         "1.4e-045",     "-99999.9"};

// Pads a single digit, so 7 becomes 07 and 12 stays 12; the callers pass nothing below 1.
std::string twoDigits(int value) { return std::string(value < 10 ? "0" : "").append(std::to_string(value)); }

// The seed alone fixes the generator's sequence, so a failure named Seed3 comes back with the same
// household when it is run again.
Household generate(unsigned seed) {
  std::mt19937 random(seed);
  const auto pick = [&](const auto& from) { return from[random() % from.size()]; };
  // Four rolls of forty, a tenth of the dates, give a text that is no day of the calendar. The
  // rest stop at day 28, so they exist in every month, February included.
  const auto date = [&] {
    const int roll = static_cast<int>(random() % 40);
    if (roll == 0) return std::string("02/30/27");
    if (roll == 1) return std::string("13/01/27");
    if (roll == 2) return std::string("junk");
    if (roll == 3) return std::string("04/31/26");
    return twoDigits(1 + static_cast<int>(random() % 12)) + '/' + twoDigits(1 + static_cast<int>(random() % 28)) + '/' +
           twoDigits(25 + static_cast<int>(random() % 4));
  };
  Household household;
  // A tenth of the rounds make a whole transfer, a tenth a lone half, a tenth a savings line and
  // the other seven tenths a line of current.txt. A whole transfer adds a line to both files, so
  // the two together hold more than 300.
  for (int i = 0; i < 300; ++i) {
    const int roll = static_cast<int>(random() % 10);
    if (roll == 0) {  // a transfer, both halves
      const std::string when = date();
      // A whole number of hundreds from 100 to 3000: a draw of 6 gives 7 and then 700. The sign is
      // put in front afterwards, so the two halves differ in nothing else.
      const std::string amount = std::to_string(1 + random() % 30) + "00";
      const bool out = random() % 2 == 0;
      // Both halves carry the same date and opposite amounts, which is what the export needs to
      // pair them: with out true, current gets -700 and savings 700.
      household.current.push_back({when, "Trans", "A", (out ? "-" : "") + amount});
      household.savings.push_back({when, "Trans", "A", (out ? "" : "-") + amount});
    } else if (roll == 1) {  // half of one, in either file
      (random() % 2 ? household.current : household.savings).push_back({date(), "Trans", "A", pick(amounts)});
    } else if (roll == 2) {
      household.savings.push_back({date(), pick(oddTypes), pick(whoCodes), pick(amounts)});
    } else {
      household.current.push_back({date(), pick(oddTypes), pick(whoCodes), pick(amounts)});
    }
  }
  return household;
}

// Writes the lines as a ledger file, numbered from 1 in each file. Fields are parted by one space
// and nothing is escaped, so no type, code or amount may hold a plain space or a line break.
std::string ledgerText(const std::vector<Line>& lines) {
  std::string text;
  int number = 0;
  for (const Line& line : lines)
    text += std::to_string(++number) + ' ' + line.date + ' ' + line.type + ' ' + line.who + ' ' + line.amount + '\n';
  // The export refuses a file without this closing line as damaged, so it is written even when
  // there are no records.
  return text + "0 00/00/00 none n 0  \n";
}

// The UTF-8 locale is set because hledger decodes its input by the locale, and the journal keeps
// letters beyond ASCII. A failing status is reported here, but the output still goes back to the
// caller, whose own comparisons then run on it.
std::string hledger(const std::string& arguments) {
  const ToolRun run = runTool("LANG=C.UTF-8 hledger -f journal.txt " + arguments);
  EXPECT_EQ(run.status, 0) << run.out;
  return run.out;
}

// Full account names, no total line and a tab between account and balance give the form that
// balances splits. The doubled backslashes reach Ledger as \t and \n, which its format turns into
// a tab and a line end.
std::string ledger(const std::string& arguments) {
  const ToolRun run =
      runTool("ledger -f journal.txt --flat --no-total --format '%(account)\\t%(display_total)\\n' " + arguments);
  EXPECT_EQ(run.status, 0) << run.out;
  return run.out;
}

// The fields of one CSV line as hledger writes them: every field quoted.
std::vector<std::string> csvFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Two quotes in a row inside a quoted field stand for one quote of the text, so the second is
    // skipped and the field stays open. The bound keeps the look ahead inside the line.
    if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
      field += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.push_back(field);
      field.clear();
    } else if (c != '\r') {
      // Carriage returns never get here: getline leaves one at the end of a line that ends in CR
      // LF, and it would otherwise become part of the last field.
      field += c;
    }
  }
  // No comma follows the last field, so it is added here, even when it is empty.
  fields.push_back(field);
  return fields;
}

// The text is cut at line ends before quotes are looked at, so a field must not hold a line break;
// the generated types and codes have none. The heading, where there is one, comes back as row 0.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) rows.push_back(csvFields(line));
  return rows;
}

// account -> balance, from hledger's CSV or the format given to Ledger.
std::map<std::string, ExactDecimal> balances(const std::string& text, bool csv) {
  // An account that a tool leaves out, as one with a zero balance may be, is missing here too.
  // Callers look up with [] and then compare a default ExactDecimal, so they keep the map in a
  // variable that is not const.
  std::map<std::string, ExactDecimal> result;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    const auto fields =
        csv ? csvFields(line)
            : std::vector<std::string>{line.substr(0, line.find('\t')), line.substr(line.find('\t') + 1)};
    // The heading of hledger's CSV is not a balance; Ledger's format writes no heading.
    if (csv && fields[0] == "account") continue;
    result[fields[0]] = ExactDecimal::fromText(fields[1]);
  }
  return result;
}

// A line's amount as its row shows it, which the books hold: 1.4e-045 is
// read as the float 1.4013e-045.
std::string shownAmount(const Line& line) { return formatAmount(*parseWholeAmount(line.amount)); }

// Adds the amounts as the rows show them, not as the file spells them, because the books hold the
// shown value. Every amount must parse, since shownAmount uses the result of parseWholeAmount
// without asking.
ExactDecimal sumOf(const std::vector<Line>& lines, bool (*keep)(const Line&)) {
  ExactSum sum;
  for (const Line& line : lines)
    if (keep(line)) sum.add(shownAmount(line));
  return sum.value();
}

// A line such as 02/30/27 becomes a comment in the journal and is no booking, so it has to stay
// out of the sums the tools are compared with.
bool calendarDated(const Line& line) { return isoDateOf(line.date).has_value(); }

// Changes A to Z and no other byte, whatever the locale, so UTF-8 letters and stray bytes in a
// type come through untouched.
std::string lower(std::string text) {
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

// The report's row a journal account stands for, with the sign the report gives it.
std::string reportRowOf(const std::string& account) {
  // Opening in any case is booked to this one account, so its rows come together under one name.
  if (account == "equity:opening balances") return "opening";
  // Seen from assets:current, the other side of a transfer is assets:savings when both halves were
  // found and the equity account when one was missing. The report has one Trans row for both.
  if (account == "assets:savings" || account == "equity:unpaired transfers") return "Trans";
  // Cuts at the first colon, which ends expenses or income. A colon of the type's own is written
  // as \x3a, so expenses:a\x3ab gives a\x3ab whole.
  return account.substr(account.find(':') + 1);
}

// Each seed gets its own household, exported once as a journal and once for Beancount before the
// test body runs. The tests then read journal.txt and books.beancount and compare them with the
// household in memory or with the report on the same files.
class ExportJudged : public ScreenTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    household = generate(GetParam());
    // The stream is a temporary that closes at the end of the statement, so the file is whole
    // before runExport reads it. The same holds for the journal and the Beancount books below.
    std::ofstream("current.txt", std::ios::binary) << ledgerText(household.current);
    std::ofstream("savings.txt", std::ios::binary) << ledgerText(household.savings);
    std::ostringstream journal;
    std::ostringstream notes;
    // A failed ASSERT in SetUp keeps the test body from running, so the tools are not started on a
    // journal that was not written.
    ASSERT_EQ(runExport(host.disk, {}, journal, notes), 0) << notes.str();
    std::ofstream("journal.txt", std::ios::binary) << journal.str();
    std::ostringstream beancount;
    ASSERT_EQ(runExport(host.disk, std::vector<std::string_view>{"--beancount"}, beancount, notes), 0) << notes.str();
    std::ofstream("books.beancount", std::ios::binary) << beancount.str();
  }

  // Asks for CSV so that csvRows can split the result. The arguments are views, so a caller's
  // string, such as the person's letter, must live until this returns.
  std::string report(std::vector<std::string_view> arguments) {
    std::ostringstream out;
    std::ostringstream err;
    arguments.push_back("--csv");
    EXPECT_EQ(runReport(host.disk, arguments, out, err), 0) << err.str();
    return out.str();
  }

  Household household;
};

TEST_P(ExportJudged, BothToolsGiveTheExactSumsOfBothLedgers) {
  const ExactDecimal current = sumOf(household.current, calendarDated);
  const ExactDecimal savings = sumOf(household.savings, calendarDated);
  // Both tools read the same journal.txt and must agree with the same two sums. The comparison is
  // of text, so every digit counts, down to the last decimal.
  for (const bool csv : {true, false}) {
    auto found = csv ? balances(hledger("bal -N -O csv --flat assets"), true) : balances(ledger("bal assets"), false);
    EXPECT_EQ(found["assets:current"].text(), current.text()) << (csv ? "hledger" : "ledger");
    EXPECT_EQ(found["assets:savings"].text(), savings.text()) << (csv ? "hledger" : "ledger");
  }
}

TEST_P(ExportJudged, HledgersMonthsAreTheReportsGrid) {
  // The report's grid by row and month: both leave out the dates that are
  // not days of the calendar.
  std::map<std::pair<std::string, std::string>, ExactSum> expected;
  const auto rowOf = [](std::string type) {
    // The report writes a type a spreadsheet would take for a formula after an apostrophe.
    if (type.size() > 1 && type[0] == '\'' && std::string_view("=+-@").find(type[1]) != std::string_view::npos)
      type.erase(0, 1);
    // Opening, OPENING and opening are one account in the journal, so their cells are added under
    // one key. Any other type keeps its case, so food and Food stay two rows.
    return lower(type) == "opening" ? "opening" : type;
  };
  const auto rows = csvRows(report({}));
  // Row 0 holds the months and the last row the totals, and the last column sums each row, so both
  // loops start at 1 and stop one short of the end.
  for (std::size_t r = 1; r + 1 < rows.size(); ++r)
    for (std::size_t m = 1; m + 1 < rows[0].size(); ++m)
      if (!rows[r][m].empty()) expected[{rowOf(rows[r][0]), rows[0][m]}].add(rows[r][m]);

  std::map<std::pair<std::string, std::string>, ExactSum> found;
  // With --related hledger lists the other side of each transaction that touches assets:current,
  // which is the split by type that the report makes. The month headings of both outputs serve as
  // keys unchanged, so they must be spelled alike.
  const auto monthly = csvRows(hledger("bal -M -N -O csv --flat --related assets:current"));
  // Fatal, because monthly[0] is read below.
  ASSERT_FALSE(monthly.empty());
  for (std::size_t r = 1; r < monthly.size(); ++r) {
    std::string row = reportRowOf(monthly[r][0]);
    // The journal holds the type as an escaped word, so it is read back to its bytes to match the
    // report's key. The two fixed names are not such words.
    if (row != "opening" && row != "Trans") row = readJournalWord(row);
    // The loop runs to the last column and row, as no totals were asked for. The sign is turned
    // because the other side of a booking is its opposite: a food line of -12.50 stands as 12.50
    // under expenses:food.
    for (std::size_t m = 1; m < monthly[0].size(); ++m)
      found[{row, monthly[0][m]}].add(ExactDecimal(-ExactDecimal::fromText(monthly[r][m])).plainText());
  }
  // The cells of both sides are compared, so one that a single side knows is held against an empty
  // sum. A zero that hledger writes where the report leaves a blank therefore agrees, and any
  // other amount fails.
  std::set<std::pair<std::string, std::string>> cells;
  for (const auto& [cell, sum] : expected) cells.insert(cell);
  for (const auto& [cell, sum] : found) cells.insert(cell);
  for (const auto& cell : cells)
    EXPECT_EQ(expected[cell].value().text(), found[cell].value().text()) << cell.first << ' ' << cell.second;
}

TEST_P(ExportJudged, WhoQueriesGiveEachPersonsTotal) {
  for (const char person : {'t', 'w'}) {
    const std::string who(1, person);
    const auto rows = csvRows(report({"--who", who}));
    ExactSum expected;
    // The last cell of the last row is the total over all rows and months for that person.
    expected.add(rows.back().back());
    // The query is a pattern that hledger matches without regard to case, as Ledger does below, so
    // ^t finds t, T and tom alike.
    auto byHledger = balances(hledger("bal -N -O csv assets:current tag:who=^" + who), true);
    auto byLedger = balances(ledger("bal assets:current and %who=^" + who), false);
    EXPECT_EQ(byHledger["assets:current"].text(), expected.value().text()) << who;
    EXPECT_EQ(byLedger["assets:current"].text(), expected.value().text()) << who;
  }
}

// The export's fuzz corpus, each seed current.txt, a line "=== savings.txt"
// and savings.txt: what exports is read by both tools with the exact sums,
// and bean-check finds nothing wrong with its Beancount form.
class ExportCorpus : public ScreenTest {};

// The corpus has no household in memory, so the expected sum comes from reading the file with the
// ledgers' own reader. The export has already accepted the file, so a failed read here is a
// failure of the test.
ExactDecimal datedSumOf(const std::string& path) {
  ExactSum sum;
  Disk disk = accountsDisk();
  EXPECT_FALSE(readExactLedger(disk, path, [&](const ExactRecord& record) {
                 // Leaves out what the export turns into comments, as calendarDated does for
                 // generated lines.
                 if (isoDateOf(record.date)) sum.add(record.amount);
               }).failed());
  return sum.value();
}

TEST_F(ExportCorpus, ReplaysThroughBothTools) {
  constexpr std::string_view marker = "=== savings.txt\n";
  int exported = 0;
  for (const auto& seed : std::filesystem::directory_iterator(ACCOUNTS_EXPORT_CORPUS)) {
    std::ifstream file(seed.path(), std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t at = input.find(marker);
    // Without the marker the find gives npos, so the whole seed becomes current.txt and
    // savings.txt is left empty. An empty file lacks its closing line, so the export refuses such
    // a seed.
    std::ofstream("current.txt", std::ios::binary | std::ios::trunc) << input.substr(0, at);
    std::ofstream("savings.txt", std::ios::binary | std::ios::trunc)
        << (at == std::string::npos ? std::string() : input.substr(at + marker.size()));
    std::ostringstream journal;
    std::ostringstream notes;
    // A seed the export refuses has no journal to judge and is passed over; the count below tells
    // whether any got through.
    if (runExport(host.disk, {}, journal, notes) != 0) continue;
    ++exported;
    std::ofstream("journal.txt", std::ios::binary | std::ios::trunc) << journal.str();
    auto byHledger = balances(hledger("bal -N -O csv --flat assets"), true);
    auto byLedger = balances(ledger("bal assets"), false);
    for (const char* account : {"current", "savings"}) {
      const std::string expected = datedSumOf(std::string(account) + ".txt").text();
      EXPECT_EQ(byHledger[std::string("assets:") + account].text(), expected) << seed.path();
      EXPECT_EQ(byLedger[std::string("assets:") + account].text(), expected) << seed.path();
    }
    std::ostringstream beancount;
    ASSERT_EQ(runExport(host.disk, std::vector<std::string_view>{"--beancount"}, beancount, notes), 0);
    std::ofstream("books.beancount", std::ios::binary | std::ios::trunc) << beancount.str();
    const ToolRun check = runTool("bean-check books.beancount");
    EXPECT_EQ(check.status, 0) << seed.path() << '\n' << check.out;
  }
  // Without this the test would pass on an empty folder, or if the export began to refuse every
  // seed.
  EXPECT_GT(exported, 0);
}

// The codes Ledger reads as units of time are refused, and Ledger shows why:
// it turns minutes and seconds into hours, quoted or not. Codes near them
// pass through Ledger as written.
class ExportCodesAndDigits : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    folder.write("current.txt", "1 03/04/27 food t 2354.5\n0 00/00/00 none n 0  \n");
  }
  // Reads whichever journal.txt the test wrote last, in Ledger's usual layout with the amount and
  // its code before the account. The numbers show whether a code was kept: 2354.5 minutes would
  // come out as about 39.24 hours.
  std::string ledgerBalance() {
    const ToolRun run = runTool("ledger -f journal.txt --flat --no-total bal assets");
    EXPECT_EQ(run.status, 0) << run.out;
    return run.out;
  }
};

TEST_F(ExportCodesAndDigits, LedgersUnitsOfTimeAreRefusedAndOtherCodesReadAsWritten) {
  for (const char* code : {"h", "m", "s"}) {
    SCOPED_TRACE(code);
    std::ostringstream journal;
    std::ostringstream notes;
    // Status 2 marks a refused option, and nothing may have been written to the journal by then.
    EXPECT_EQ(runExport(host.disk, std::vector<std::string_view>{"--commodity", code}, journal, notes), 2);
    EXPECT_EQ(journal.str(), "");
    EXPECT_EQ(notes.str(), "accounts export: --commodity takes no h, m or s: Ledger reads them as time\n");
    // What the journal would have said: Ledger does not keep the code.
    for (const std::string& written : {std::string(code), std::string("\"").append(code).append("\"")}) {
      // Written by hand, since the export will not produce it. The second posting has no amount,
      // and Ledger fills in the one that balances.
      std::ofstream("journal.txt", std::ios::trunc)
          << "2027-03-04 food\n    assets:current  2354.5 " << written << "\n    expenses:food\n";
      EXPECT_EQ(ledgerBalance().find("2354.5 " + std::string(code)), std::string::npos) << ledgerBalance();
    }
  }
  for (const char* code : {"H", "M", "S", "d", "w", "mo", "y", "min", "sec", "hr", "ms", "b", "kb"}) {
    SCOPED_TRACE(code);
    std::ostringstream journal;
    std::ostringstream notes;
    ASSERT_EQ(runExport(host.disk, std::vector<std::string_view>{"--commodity", code}, journal, notes), 0);
    std::ofstream("journal.txt", std::ios::trunc) << journal.str();
    // The export writes two decimals, hence 2354.50 here and 2354.5 above. The two spaces and the
    // account after the code make sure that the code ends there and was not changed or lengthened.
    EXPECT_NE(ledgerBalance().find("2354.50 " + journalCommodity(code) + "  assets:current"), std::string::npos)
        << ledgerBalance();
  }
}

// Beancount keeps 28 significant digits and rounds beyond them, so a
// transaction with an amount of 29 would not balance. Every amount is taken
// at the six significant digits its row shows, however many the file gives,
// so bean-check passes whatever the files hold; a transaction of 29 digits
// written by hand shows what it would do otherwise.
TEST_F(ExportCodesAndDigits, BeancountChecksAmountsOfAnyLengthInTheFiles) {
  const std::string twentyNine = "12345678901234567890123456789";
  // The first text is what the file gives and the second what the books must show. 1.5e-40 lies
  // below the normal range of a float, where fewer bits are left, so its six digits come out as
  // 1.50001 and not 1.5.
  const struct {
    std::string amount;
    std::string shown;
  } cases[] = {
      {twentyNine, "12345700000000000000000000000.00"},
      {"-1.2345678901234567890123456789e-30", "-0.00000000000000000000000000000123457"},
      {"-12345678901234567890.12345678", "-12345700000000000000.00"},
      {"1.5e-40", "0.000000000000000000000000000000000000000150001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    // The case goes in as a second record beside a plain one, so the books also hold an ordinary
    // transaction.
    folder.write("current.txt", "1 03/04/27 food t 1\n2 03/05/27 pay t " + c.amount + "\n0 00/00/00 none n 0  \n");
    std::ostringstream books;
    std::ostringstream notes;
    ASSERT_EQ(runExport(host.disk, std::vector<std::string_view>{"--beancount"}, books, notes), 0) << notes.str();
    EXPECT_NE(books.str().find("  Assets:Current  " + c.shown + " XXX\n"), std::string::npos) << books.str();
    std::ofstream("books.beancount", std::ios::trunc) << books.str();
    const ToolRun check = runTool("bean-check books.beancount");
    EXPECT_EQ(check.status, 0) << check.out;
  }
  // Both accounts are opened first, because Beancount refuses a posting to an account that is not
  // open. That leaves the length of the amounts as the thing it objects to.
  std::ofstream("books.beancount", std::ios::trunc)
      << "2027-03-04 open Assets:Savings\n2027-03-04 open Income:Xpay\n\n2027-03-04 * \"pay\"\n"
      << "  Assets:Savings  " << twentyNine << " XXX\n  Income:Xpay  -" << twentyNine << " XXX\n";
  EXPECT_NE(runTool("bean-check books.beancount").status, 0);
}

// Beancount's own loader (Debian's python3-beancount) sums each account's
// postings with Python's Decimal, exactly, and by the first letter of the
// who metadata in either case, as the menu's listings choose.
constexpr std::string_view beancountSums = R"(
import decimal, sys
from beancount import loader
decimal.getcontext().prec = 2000
entries, errors, _ = loader.load_file("books.beancount")
if errors:
    sys.exit("errors: %r" % errors)
sums = {}
for entry in entries:
    for posting in getattr(entry, "postings", []):
        who = entry.meta.get("who", "")[:1].lower()
        for key in (posting.account, posting.account + "/" + who):
            sums[key] = sums.get(key, decimal.Decimal(0)) + posting.units.number
for key, value in sorted(sums.items()):
    print(key + "\t" + format(value, "f"))
)";

TEST_P(ExportJudged, BeancountChecksItAndItsLoaderHoldsTheExactSums) {
  const ToolRun check = runTool("bean-check books.beancount");
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_EQ(check.out, "");
  std::ofstream("sums.py") << beancountSums;
  // The full path picks the system's Python, for which Debian installs the beancount module;
  // another python3 found first on the path may not have it.
  const ToolRun loaded = runTool("/usr/bin/python3 sums.py");
  ASSERT_EQ(loaded.status, 0) << loaded.out;
  // The script prints an account, a tab and a sum, the same form as Ledger's output, so balances
  // reads it with csv false.
  auto sums = balances(loaded.out, false);
  EXPECT_EQ(sums["Assets:Current"].text(), sumOf(household.current, calendarDated).text());
  EXPECT_EQ(sums["Assets:Savings"].text(), sumOf(household.savings, calendarDated).text());
  for (const char person : {'t', 'w'}) {
    const std::string who(1, person);
    ExactSum expected;
    expected.add(csvRows(report({"--who", who})).back().back());
    // The script keeps each posting under its account and again under account, slash and letter,
    // so this key holds one person's part of Assets:Current.
    EXPECT_EQ(sums["Assets:Current/" + who].text(), expected.value().text()) << who;
  }
}

// A small household in cents: every tool's balance report shows the cents
// (Ledger only with a commodity: it writes an amount without one with no
// trailing zeros).
class ExportCents : public ScreenTest {
 protected:
  // Returns the path it was given so that a call can stand inside the command's text: the file is
  // written while the command is put together, before the tool starts.
  std::string exported(std::vector<std::string_view> arguments, const std::string& path) {
    std::ostringstream books;
    std::ostringstream notes;
    EXPECT_EQ(runExport(host.disk, arguments, books, notes), 0) << notes.str();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << books.str();
    return path;
  }
  std::string toolSays(const std::string& command) {
    const ToolRun run = runTool(command);
    EXPECT_EQ(run.status, 0) << command << '\n' << run.out;
    return run.out;
  }
};

TEST_F(ExportCents, EveryToolsBalancesShowTheCents) {
  // By hand: 2500 - 45.50 - 60 - 300 + 0.25 is 2094.75 in current, and 5000 + 300 + 12.34 is
  // 5312.34 in savings. The 0.25 is a refund, so food comes to 45.25.
  std::ofstream("current.txt", std::ios::binary) << "1 01/01/27 Opening A 2500\n2 01/05/27 food t -45.50\n"
                                                    "3 01/06/27 fuel w -60\n4 01/08/27 Trans A -300\n"
                                                    "5 01/09/27 food t 0.25\n0 00/00/00 none n 0  \n";
  std::ofstream("savings.txt", std::ios::binary) << "1 01/01/27 Opening A 5000\n2 01/08/27 Trans A 300\n"
                                                    "3 01/20/27 Interest A 12.34\n0 00/00/00 none n 0  \n";
  EXPECT_EQ(toolSays("LANG=C.UTF-8 hledger -f " + exported({}, "journal.txt") + " bal"),
            "             2094.75  assets:current\n"
            "             5312.34  assets:savings\n"
            "            -7500.00  equity:opening balances\n"
            "               45.25  expenses:food\n"
            "               60.00  expenses:fuel\n"
            "              -12.34  income:Interest\n"
            "--------------------\n"
            "                   0  \n");
  // Ledger nests the accounts and adds a line for each parent: assets is 2094.75 + 5312.34 =
  // 7407.09 and expenses 45.25 + 60 = 105.25.
  EXPECT_EQ(toolSays("ledger -f " + exported({"--commodity", "EUR"}, "euros.txt") + " bal"),
            "         7407.09 EUR  assets\n"
            "         2094.75 EUR    current\n"
            "         5312.34 EUR    savings\n"
            "        -7500.00 EUR  equity:opening balances\n"
            "          105.25 EUR  expenses\n"
            "           45.25 EUR    food\n"
            "           60.00 EUR    fuel\n"
            "          -12.34 EUR  income:Interest\n"
            "--------------------\n"
            "                   0\n");
  // Only the beginning of this output is compared, so anything bean-report prints after the six
  // accounts is left open.
  const std::string beancount = toolSays("bean-report " + exported({"--beancount"}, "books.beancount") + " balances");
  EXPECT_TRUE(
      beancount.starts_with("Assets:Current             2094.75 XXX\n"
                            "Assets:Savings             5312.34 XXX\n"
                            "Equity:Opening-Balances   -7500.00 XXX\n"
                            "Expenses:Xfood               45.25 XXX\n"
                            "Expenses:Xfuel               60.00 XXX\n"
                            "Income:Interest             -12.34 XXX\n"))
      << beancount;
}

// Every TEST_P of ExportJudged above runs once for each of these seeds, under names such as Seed1.
INSTANTIATE_TEST_SUITE_P(Households, ExportJudged, ::testing::Values(1u, 2u, 3u, 4u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
