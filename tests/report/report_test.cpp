// accounts report run in-process on small households: the exact grid, chart
// and CSV, the messages, and the exit status.
#include "report/report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/instance_lock.h"
#include "support/subcommand_fixture.h"

namespace {

// One line per transaction; the end marker is added.
std::string ledgerOf(std::initializer_list<std::string_view> lines) {
  // Numbers the lines from 1 in the order given, so a case writes only date, type, person and
  // amount: ledgerOf({"03/01/25 food t -1"}) gives "1 03/01/25 food t -1" and then the closing
  // line. An empty list gives the closing line alone, which is an intact ledger without
  // transactions. A case that needs a wrong number or a missing closing line has to write its text
  // out by hand.
  std::string text;
  int number = 0;
  for (const std::string_view line : lines) text += std::to_string(++number) + ' ' + std::string(line) + '\n';
  return text + "0 00/00/00 none n 0  \n";
}

// A household over a year end, with December empty: both persons, a
// transfer, a standing posting, a type in one month only and a date that
// does not read.
const std::string household = ledgerOf({
    "11/03/24 food t -12.5",
    "11/28/24 Pay t 2000",
    "01/05/25 food w -3",
    "01/07/25 STO A -450",
    "02/01/25 Trans A 300",
    "02/11/25 food t -4.125",
    "13/01/25 food t -1",
    "02/20/25 fuel W -40",
});

// One run of the command: a ledger, the arguments, and what must come out of both streams and as
// the exit status. The cases fill it by position, so a field added or moved here shifts the values
// in each of them.
struct ReportCase {
  const char* name;
  // The whole text of current.txt, closing line included if the case is to have one.
  std::string current;
  // Views, not copies: the cases pass string literals, which outlive the run. A view of a
  // temporary string would dangle by the time the loop uses it.
  std::vector<std::string_view> arguments;
  // Compared byte for byte, so padding and line ends count: a grid ends its lines in \n, a CSV in
  // \r\n. The line on earlier months left out belongs here and not in err. In that case the label
  // takes 10 columns and each month and the total 10 more, so five months make 70 columns and a
  // sixth would make 80, one past the 79 allowed.
  std::string out;
  // May be filled beside a status of 0, for a note or a warning does not stop the report. The note
  // counts only the undated lines of the person asked for: the one in the household is t's, so it
  // shows with --who T and not with --who w. A window of months does not silence it, since a line
  // without a date lies in no month.
  std::string err;
  // 0 when a report was written, even from a damaged ledger; 1 when there was nothing to report; 2
  // when the arguments were refused.
  int status;
};

// Binds the shared subcommand fixture to runReport, so that the tests pass only arguments and then
// read commandOut and commandErr. Both hold the output of the latest run alone, which the tests
// rely on when they run the command several times.
class ReportTest : public SubcommandTest {
 protected:
  ReportTest() : SubcommandTest(runReport) {}
  // Leaves the kind of output to the fixture's default, under which a chart appears only with
  // --chart. A test that depends on the kind calls runCommand with its own.
  int report(std::vector<std::string_view> arguments) { return runCommand(std::move(arguments)); }
};

// Each case replaces the ledger of the one before and compares the complete output, so a change of
// wording, spacing or row order fails here. Rows run from the lowest total to the highest, which
// puts the largest spending first: in the household STO at -450.00, fuel at -40.00, food at
// -19.625, then Trans and Pay.
TEST_F(ReportTest, GoldenCases) {
  // Figures worth tracing: food totals -12.50 - 3.00 - 4.125 = -19.625, the line dated 13/01/25
  // being left out. A month without transactions is blank, while -1 and 1 in one month show 0.00.
  // The chart does not net a month: February has 44.125 out and 300.00 in, and so two bars.
  // November's 12.50 still gets one mark beside a full bar of 2000.00. Totals cover only the
  // months shown: five of the seven rents of -1200.00 give -6000.00.
  const ReportCase cases[] = {
      {"grid and chart over a year end",
       household,
       {"--chart"},
       "type        2024-11  2024-12  2025-01  2025-02     total\n"
       "STO                           -450.00            -450.00\n"
       "fuel                                    -40.00    -40.00\n"
       "food         -12.50             -3.00   -4.125   -19.625\n"
       "Trans                                   300.00    300.00\n"
       "Pay         2000.00                              2000.00\n"
       "--------------------------------------------------------\n"
       "net change  1987.50           -453.00  255.875  1790.375\n"
       "\n"
       "Money out (#) and in (=) by month; a full bar is 2000.00.\n"
       "2024-11 #                                   ===================================\n"
       "2024-12\n"
       "2025-01 ########\n"
       "2025-02 #                                   =====\n",
       "Note: 1 transaction without a calendar date is left out.\n",
       0},
      {"CSV of every month",
       household,
       {"--csv"},
       "type,2024-11,2024-12,2025-01,2025-02,total\r\n"
       "STO,,,-450.00,,-450.00\r\n"
       "fuel,,,,-40.00,-40.00\r\n"
       "food,-12.50,,-3.00,-4.125,-19.625\r\n"
       "Trans,,,,300.00,300.00\r\n"
       "Pay,2000.00,,,,2000.00\r\n"
       "net change,1987.50,,-453.00,255.875,1790.375\r\n",
       "Note: 1 transaction without a calendar date is left out.\n",
       0},
      {"the wife's transactions, W counting as w",
       household,
       {"--who", "w"},
       "type        2025-01  2025-02   total\n"
       "fuel                  -40.00  -40.00\n"
       "food          -3.00            -3.00\n"
       "------------------------------------\n"
       "net change    -3.00   -40.00  -43.00\n",
       "",
       0},
      {"the account holder's, asked for as T",
       household,
       {"--who", "T", "--csv"},
       "type,2024-11,2024-12,2025-01,2025-02,total\r\n"
       "food,-12.50,,,-4.125,-16.625\r\n"
       "Pay,2000.00,,,,2000.00\r\n"
       "net change,1987.50,,,-4.125,1983.375\r\n",
       "Note: 1 transaction without a calendar date is left out.\n",
       0},
      {"a window from and to a month",
       household,
       {"--from", "2024-12", "--to", "2025-01"},
       "type        2024-12  2025-01    total\n"
       "STO                  -450.00  -450.00\n"
       "food                   -3.00    -3.00\n"
       "-------------------------------------\n"
       "net change           -453.00  -453.00\n",
       "Note: 1 transaction without a calendar date is left out.\n",
       0},
      {"a day that is no calendar date, left out as the export leaves it",
       ledgerOf({"02/28/27 food t -1", "02/30/27 food t -7", "02/29/28 food t -2"}),
       {"--csv"},
       "type,2027-02,2027-03,2027-04,2027-05,2027-06,2027-07,2027-08,2027-09,2027-10,2027-11,2027-12,2028-01,2028-"
       "02,total\r\n"
       "food,-1.00,,,,,,,,,,,,-2.00,-3.00\r\n"
       "net change,-1.00,,,,,,,,,,,,-2.00,-3.00\r\n",
       "Note: 1 transaction without a calendar date is left out.\n",
       0},
      // Each amount counts as its row shows it: 12.345678 as 12.3457.
      {"exact amounts as the rows show them: exponents, long decimals, sums that cancel",
       ledgerOf({"03/01/25 big t 1.23457e+006", "03/02/25 tiny t 1e-005", "03/03/25 odd t 12.345678",
                 "04/01/25 odd t -12.345678", "04/06/25 food t -1", "04/07/25 food t 1", "04/08/25 plus t +3E2"}),
       {},
       "type              2025-03   2025-04          total\n"
       "food                           0.00           0.00\n"
       "odd               12.3457  -12.3457           0.00\n"
       "tiny              0.00001                  0.00001\n"
       "plus                         300.00         300.00\n"
       "big            1234570.00               1234570.00\n"
       "--------------------------------------------------\n"
       "net change  1234582.34571  287.6543  1234870.00001\n",
       "",
       0},
      {"a hand-edited amount of more digits counts as its row shows it",
       ledgerOf({"03/01/25 food t 1234.565", "03/02/25 fuel t 2.0000001"}),
       {"--csv"},
       "type,2025-03,total\r\n"
       "fuel,2.00,2.00\r\n"
       "food,1234.56,1234.56\r\n"
       "net change,1236.56,1236.56\r\n",
       "",
       0},
      {"CSV quoting and types a spreadsheet would take for formulas",
       ledgerOf({"04/05/25 x,y w -1.5", "04/05/25 =SUM(A1) w 2", "04/05/25 q\"t t -.25", "04/05/25 @x t 3",
                 "04/05/25 +1 t 4", "04/05/25 -1 t 5"}),
       {"--csv"},
       "type,2025-04,total\r\n"
       "\"x,y\",-1.50,-1.50\r\n"
       "\"q\"\"t\",-0.25,-0.25\r\n"
       "'=SUM(A1),2.00,2.00\r\n"
       "'@x,3.00,3.00\r\n"
       "'+1,4.00,4.00\r\n"
       "'-1,5.00,5.00\r\n"
       "net change,12.25,12.25\r\n",
       "",
       0},
      {"on screen, the months that fit",
       ledgerOf({"01/01/25 rent A -1200", "02/01/25 rent A -1200", "03/01/25 rent A -1200", "04/01/25 rent A -1200",
                 "05/01/25 rent A -1200", "06/01/25 rent A -1200", "07/01/25 rent A -1200"}),
       {},
       "type         2025-03   2025-04   2025-05   2025-06   2025-07     total\n"
       "rent        -1200.00  -1200.00  -1200.00  -1200.00  -1200.00  -6000.00\n"
       "----------------------------------------------------------------------\n"
       "net change  -1200.00  -1200.00  -1200.00  -1200.00  -1200.00  -6000.00\n"
       "2 earlier months are left out; --months, --from or --csv shows them.\n",
       "",
       0},
      {"the last N months",
       ledgerOf({"01/01/25 rent A -1200", "02/01/25 rent A -1200", "03/01/25 rent A -1200"}),
       {"--months", "2"},
       "type         2025-02   2025-03     total\n"
       "rent        -1200.00  -1200.00  -2400.00\n"
       "----------------------------------------\n"
       "net change  -1200.00  -1200.00  -2400.00\n",
       "",
       0},
      {"a damaged line: the transactions before it count",
       ledgerOf({"03/01/25 food t -1", "03/02/25 food t 12abc", "03/03/25 food t -2"}),
       {},
       "type        2025-03  total\n"
       "food          -1.00  -1.00\n"
       "--------------------------\n"
       "net change    -1.00  -1.00\n",
       "Warning: current.txt is damaged at line 2: the amount \"12abc\" is not a number.\nOnly the "
       "transactions before it are counted.\n",
       0},
      {"a ledger cut between records: every transaction it holds counts",
       "1 03/01/25 food t -1\n2 03/02/25 food t -2\n",
       {},
       "type        2025-03  total\n"
       "food          -3.00  -3.00\n"
       "--------------------------\n"
       "net change    -3.00  -3.00\n",
       "Warning: current.txt is damaged at line 2: the file ends without its closing\n"
       "line \"0 00/00/00 none n 0\". The transactions it holds are counted. End the\n"
       "program and mend it: copy it back from a backup if it was cut short, or else\n"
       "add the closing line as its last line.\n",
       0},
      {"a line after the closing line: the transactions before it count",
       ledgerOf({"03/01/25 food t -1"}) + "2 03/02/25 food t -2\n",
       {},
       "type        2025-03  total\n"
       "food          -1.00  -1.00\n"
       "--------------------------\n"
       "net change    -1.00  -1.00\n",
       "Warning: current.txt is damaged at line 3: text follows the closing line. Only\n"
       "the transactions before the closing line are counted. End the program and mend\n"
       "it: move the lines after the closing line to before it.\n",
       0},
      {"an empty ledger file has no grid and is named",
       "",
       {},
       "",
       "Warning: current.txt is damaged at line 1: the file ends without its closing\n"
       "line \"0 00/00/00 none n 0\". The transactions it holds are counted. End the\n"
       "program and mend it: copy it back from a backup if it was cut short, or else\n"
       "add the closing line as its last line.\n"
       "accounts report: current.txt holds no dated transactions to report.\n",
       1},
      {"an amount too large for its field is reported as too large",
       ledgerOf({"03/01/25 food t -1", "03/02/25 food t 1e39"}),
       {},
       "type        2025-03  total\n"
       "food          -1.00  -1.00\n"
       "--------------------------\n"
       "net change    -1.00  -1.00\n",
       "Warning: current.txt is damaged at line 2: the amount \"1e39\" is too large. Only\n"
       "the transactions before it are counted.\n",
       0},
      {"a number too large for its field is reported as too large",
       "1 03/01/25 food t -1\n99999999999 03/02/25 food t -2\n0 00/00/00 none n 0  \n",
       {},
       "type        2025-03  total\n"
       "food          -1.00  -1.00\n"
       "--------------------------\n"
       "net change    -1.00  -1.00\n",
       "Warning: current.txt is damaged at line 2: the number \"99999999999\" is too\n"
       "large. Only the transactions before it are counted.\n",
       0},
      {"an empty ledger has no grid",
       ledgerOf({}),
       {},
       "",
       "accounts report: current.txt holds no dated transactions to report.\n",
       1},
      {"an empty window given in full still has its grid",
       ledgerOf({}),
       {"--from", "2025-01", "--to", "2025-02"},
       "type        2025-01  2025-02  total\n"
       "-----------------------------------\n"
       "net change                     0.00\n",
       "",
       0},
      {"a window after the last transaction",
       ledgerOf({"03/01/25 food t -1"}),
       {"--from", "2025-04"},
       "",
       "accounts report: no month lies between 2025-04 and 2025-03.\n",
       1},
      {"an unknown option",
       household,
       {"--bogus"},
       "",
       "accounts report: unknown option \"--bogus\".\naccounts report --help lists the options.\n",
       2},
      {"an option without its value",
       household,
       {"--months"},
       "",
       "accounts report: --months needs a value: a number of months from 1 to 1200.\naccounts report --help "
       "lists the options.\n",
       2},
      {"a count of months out of range",
       household,
       {"--months", "0"},
       "",
       "accounts report: --months takes a number of months from 1 to 1200, not \"0\".\naccounts report --help "
       "lists the options.\n",
       2},
      {"a month that does not read",
       household,
       {"--to", "2025-13"},
       "",
       "accounts report: --to takes a month YYYY-MM from 2000-01 to 2099-12, not\n\"2025-13\".\naccounts report "
       "--help lists the options.\n",
       2},
      {"a person who is neither",
       household,
       {"--who", "x"},
       "",
       "accounts report: --who takes t or w, not \"x\".\naccounts report --help lists the options.\n",
       2},
      {"an account that is neither",
       household,
       {"--account", "cash"},
       "",
       "accounts report: --account takes current or savings, not \"cash\".\naccounts report --help lists the "
       "options.\n",
       2},
      {"an option given twice",
       household,
       {"--months", "2", "--months", "3"},
       "",
       "accounts report: --months is given twice.\naccounts report --help lists the options.\n",
       2},
      {"both kinds of window",
       household,
       {"--months", "2", "--from", "2025-01"},
       "",
       "accounts report: --months cannot be given with --from or --to.\naccounts report --help lists the options.\n",
       2},
      {"a window that ends before it starts",
       household,
       {"--from", "2025-03", "--to", "2025-01"},
       "",
       "accounts report: --from 2025-03 comes after --to 2025-01.\naccounts report --help lists the options.\n",
       2},
  };
  for (const ReportCase& c : cases) {
    // Adds the case's name to a failure below; without it only the line would be reported, which
    // is the same for all cases.
    SCOPED_TRACE(c.name);
    folder.write("current.txt", c.current);
    // The run has to come before the two comparisons, which read what it left in the streams. All
    // three are EXPECT and not ASSERT, so one mismatch hides neither the others nor the cases that
    // follow.
    EXPECT_EQ(report(c.arguments), c.status);
    EXPECT_EQ(commandOut.str(), c.out);
    EXPECT_EQ(commandErr.str(), c.err);
  }
}

// Kept outside the test because the callback takes no argument through which it could reach a
// local counter. It outlives a test, so whoever counts with it sets it to 0 first.
int unchangedRequests = 0;
void countUnchangedRequest() { ++unchangedRequests; }

// What the caller says of the output stream: a terminal gets the chart
// unasked and a CSV with control characters escaped; a stream that shows
// UTF-8 gets the chart in blocks; only a CSV asks for its bytes unchanged.
TEST_F(ReportTest, TheCallerSaysWhatTheOutputIs) {
  // The other two kinds each differ from this one in a single field, the terminal flag or the
  // charset, so a difference in output can be put down to that field. The expected # marks below
  // also need defaultCharset() to be one that draws bars in ASCII.
  const OutputKind file{false, defaultCharset(), countUnchangedRequest};
  const OutputKind terminal{true, defaultCharset(), countUnchangedRequest};
  const OutputKind utf8File{false, Charset::utf8, countUnchangedRequest};
  // Returns the output as a string of its own, so that one run can be compared with a later one.
  // The status is checked with EXPECT because ASSERT returns without a value, which a function
  // returning a string cannot do.
  const auto reportTo = [&](std::vector<std::string_view> arguments, const OutputKind& kind) {
    EXPECT_EQ(runCommand(std::move(arguments), kind), 0);
    return commandOut.str();
  };
  folder.write("current.txt", household);
  unchangedRequests = 0;

  const std::string withChart = reportTo({"--chart"}, file);
  // January has 453.00 out against a full bar of 2000.00, which gives 8 marks. The line breaks on
  // both sides fix the length of the bar and rule out trailing spaces.
  EXPECT_NE(withChart.find("\n2025-01 ########\n"), std::string::npos) << withChart;
  EXPECT_EQ(reportTo({}, terminal), withChart);
  // The search stops at the line break that ends the grid; adding 1 keeps that break and drops the
  // blank line and the chart. If withChart held no chart, npos + 1 would wrap to 0 and the
  // expected text would be empty, so the comparison would fail rather than pass unnoticed.
  EXPECT_EQ(reportTo({}, file), withChart.substr(0, withChart.find("\n\nMoney out") + 1));
  // The same 8 marks as above, now as U+2588, so the charset changes the mark and not the length.
  EXPECT_NE(reportTo({"--chart"}, utf8File).find("\n2025-01 \u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\n"),
            std::string::npos);
  // Four reports have run by now, to each kind of output, and none was a CSV.
  EXPECT_EQ(unchangedRequests, 0);

  // The type is the letter a and an Esc byte. The space after \x1b also ends the escape in the
  // literal, which would otherwise take in further hex digits.
  folder.write("current.txt", ledgerOf({"04/05/25 a\x1b t 1"}));
  EXPECT_EQ(reportTo({"--csv"}, file), "type,2025-04,total\r\na\x1b,1.00,1.00\r\nnet change,1.00,1.00\r\n");
  // The doubled backslash stands for four printable characters, \x1b, where the file above
  // received the single byte.
  EXPECT_EQ(reportTo({"--csv"}, terminal), "type,2025-04,total\r\na\\x1b,1.00,1.00\r\nnet change,1.00,1.00\r\n");
  // One request for each of the two CSV runs, the terminal's included: it depends on the format
  // asked for and not on where the output goes. The count runs on from the 0 checked above.
  EXPECT_EQ(unchangedRequests, 2);
}

// Every file of the folder with its bytes, to show that nothing changed.
std::string folderContents(const TempFolder& folder) {
  std::string contents = folder.listing();
  // Looks at the top level only, in whatever order the directory gives. The result is therefore
  // for comparing with another call on the same folder, not with a text written out in a test.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    if (entry.is_regular_file()) {
      const std::string name = entry.path().filename().string();
      // Each file's bytes follow its name, as in "\ncurrent.txt:1 11/03/24 ...", so content that
      // moved from one file to another would show as well.
      contents += '\n';
      contents += name;
      contents += ':';
      contents += folder.read(name);
    }
  return contents;
}

TEST_F(ReportTest, LeavesTheFolderAsItWasAndRunsWhileTheMenuHoldsTheLock) {
  folder.write("current.txt", household);
  folder.write("savings.txt", ledgerOf({"01/15/25 Trans A 300"}));
  // This file and the next are not ledgers the report is asked for; they are here so that a write
  // to them would be noticed.
  folder.write("monthtrans.txt", "1 STO A -450\n0 none n 0  \n");
  folder.write("datestor.txt", "01 15 25");
  // Taken before the snapshot, so that anything locking leaves in the folder is on both sides of
  // the comparison. ASSERT, because without the lock the runs below would not show what the test
  // is named for.
  ASSERT_EQ(lockInstance(host.disk, instanceLockPath).state, InstanceLock::taken);
  const std::string before = folderContents(folder);
  // Covers the grid, the CSV, the other account with a chart, and a refused option, as the failing
  // path must not write either. The first element spells out its type because the compiler cannot
  // deduce one for the list from nested braces alone.
  for (const std::vector<std::string_view>& arguments :
       {std::vector<std::string_view>{}, {"--csv"}, {"--chart", "--account", "savings"}, {"--bogus"}}) {
    // The status is ignored on purpose: the last set of arguments is refused, and only the folder
    // matters here.
    report(arguments);
    EXPECT_EQ(folderContents(folder), before);
  }
  // Only the 300 of savings.txt may appear; the household in current.txt has a Trans line of its
  // own, in February.
  EXPECT_EQ(report({"--account", "savings"}), 0);
  EXPECT_EQ(commandOut.str(),
            "type        2025-01   total\n"
            "Trans        300.00  300.00\n"
            "---------------------------\n"
            "net change   300.00  300.00\n");
}

TEST_F(ReportTest, MissingLedgerAndAChangeCutShort) {
  // No savings.txt was written. A missing ledger counts as one without transactions, with no
  // warning of a missing closing line, and asking for it must not create it.
  EXPECT_EQ(report({"--account", "savings"}), 1);
  EXPECT_EQ(commandErr.str(), "accounts report: savings.txt holds no dated transactions to report.\n");
  EXPECT_FALSE(folder.has("savings.txt"));

  // A waiting list that no running copy finishes: the files may be half of a
  // change, so nothing is reported, and nothing is created.
  folder.write("current.txt", ledgerOf({"03/01/25 food t -1"}));
  // The ledger beside it reads well, so this file alone is what makes the report refuse.
  folder.write("accounts.pending", "accounts.pending 2\ncurrent.txt 12 0123456789abcdef\n");
  EXPECT_EQ(report({"--csv"}), 1);
  // Not even the CSV's heading line is written, so output sent to a file stays empty instead of
  // looking like a report without rows.
  EXPECT_EQ(commandOut.str(), "");
  EXPECT_EQ(commandErr.str(),
            "accounts report: a change of two files waits in accounts.pending, cut short: no\n"
            "copy of the program is running to finish it, so nothing was reported. Start the\n"
            "program once, which finishes the change (or says what stands in its way), then\n"
            "try again.\n");
  // The report neither finishes nor removes the waiting change, and leaves no file of its own
  // behind.
  EXPECT_EQ(folder.listing(), "accounts.pending\ncurrent.txt\n");
  EXPECT_TRUE(readerWaits.empty());
}

TEST_F(ReportTest, AFileThatCannotBeReadGivesNoGrid) {
  // A folder under the ledger's name fails to read for any user, whereas taking away permissions
  // would not stop an administrator. Unlike a damaged ledger, which still gives a grid and status
  // 0, this gives status 1 and no output.
  std::filesystem::create_directory(folder.path() / "current.txt");
  EXPECT_EQ(report({}), 1);
  EXPECT_EQ(commandOut.str(), "");
  EXPECT_EQ(commandErr.str(), "accounts report: current.txt could not be read: it is a folder.\n");
}

// Single precision would lose cents long before a million of them.
TEST_F(ReportTest, AMillionCentsSumToExactlyTenThousand) {
  // 0.01 has no exact binary form, and near 10000 neighbouring floats lie about 0.001 apart, so
  // each addition would be rounded and the errors would pile up. The expected 1,000,000 x 0.01 =
  // 10000.00 holds only if the sum is kept exactly.
  std::string text;
  // Built in a loop, since ledgerOf takes a list written out in the source; the closing line is
  // therefore added by hand below. The text comes to about 29 million bytes.
  for (int i = 1; i <= 1'000'000; ++i) text += std::to_string(i) + " 06/15/25 coins t 0.01\n";
  folder.write("current.txt", text + "0 00/00/00 none n 0  \n");
  EXPECT_EQ(report({"--csv"}), 0);
  EXPECT_EQ(commandOut.str(), "type,2025-06,total\r\ncoins,10000.00,10000.00\r\nnet change,10000.00,10000.00\r\n");
}

TEST_F(ReportTest, HelpListsTheOptions) {
  // No ledger is written first: help has to succeed without one.
  EXPECT_EQ(report({"--help"}), 0);
  // Looks for each option as a piece of the text, so the wording around it can change freely, but
  // the form of its value, such as t|w, cannot.
  for (const char* option :
       {"--months N", "--from YYYY-MM", "--to YYYY-MM", "--who t|w", "--account", "--csv", "--chart"})
    EXPECT_NE(commandOut.str().find(option), std::string::npos) << option;
}

}  // namespace
