/*
 * Feeds ledger texts through the loader and the writer and compares records, damage reports and
 * saved bytes exactly. A text goes to a file in the test folder or straight into parseLedger,
 * comes back as a LedgerLoad holding records and perhaps a problem, and in several tests goes on
 * through saveLedger, so that the saved file shows what a rewrite changes. The damage table reuses
 * the canonical records as its expected prefix, so the two must change together. Later tests check
 * the total against a table and against whole-number arithmetic, and compare the reader's fast
 * path for the usual layout with its word-by-word path.
 */
#include "ledger/transaction_ledger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ledger/amount_format.h"
#include "ledger/exact_decimal.h"
#include "ledger/number_text.h"
#include "ledger/record_fields.h"
#include "support/record_file_fixture.h"

// Shows a record as its fields when a comparison fails.
static void PrintTo(const TransactionRecord& r, std::ostream* out) {
  *out << "{" << r.number << " " << r.date.view() << " " << r.type.view() << " " << r.who.view() << " "
       << formatAmount(r.amount) << "}";
}

namespace {

// The word sizes are the limits that the damage cases below test: 8 bytes for the date, 9 for the
// type and 4 for the who-code. A test that needs a longer word has to put it in the file text,
// since a record has no room for it.
TransactionRecord record(std::int32_t number, std::string_view date, std::string_view type, std::string_view who,
                         float amount) {
  return TransactionRecord{number, Word<8>::from(date).value(), Word<9>::from(type).value(), Word<4>::from(who).value(),
                           amount};
}

// The layout a rewrite produces byte for byte, including the two spaces after the 0 of the closing
// line. Reading is looser: other texts below leave those spaces out and still load without a
// problem.
const std::string kCanonical =
    "1 01/15/07 Trans A -300\n"
    "2 02/01/07 STO A -450\n"
    "0 00/00/00 none n 0  \n";

// The order matters beyond equality: a damage case names only how many records precede the damage,
// and those are taken from the front of this list.
const Ledger kCanonicalLedger = {record(1, "01/15/07", "Trans", "A", -300), record(2, "02/01/07", "STO", "A", -450)};

// Ties the shared record-file checks to the ledger by giving them the file name and the loader to
// call; the tests below then need only texts and expected records.
class TransactionLedger : public RecordFileTest<Ledger> {
 protected:
  TransactionLedger() : RecordFileTest("current.txt", loadLedger) {}
};

// The closing line is not a record: three lines give two records, and the next number is 3.
TEST_F(TransactionLedger, ReadsTheCanonicalFile) {
  const LedgerLoad load = loadFile(kCanonical);
  EXPECT_EQ(problemText(load.problem), "no problem");
  EXPECT_EQ(load.records, kCanonicalLedger);
  EXPECT_EQ(nextTransactionNumber(load.records), 3);
}

// The first text breaks one record over five lines and starts the next on the same line as the
// first one's amount, so fields can be found only by counting words, not by looking at lines.
TEST_F(TransactionLedger, LineBreaksSpacesAndCarriageReturnsMeanNothing) {
  expectEachReadsAs(
      {
          "1\n01/15/07\nTrans\nA\n-300 2 02/01/07\n\n STO A\n-450\n0 00/00/00 none n 0  \n",
          "   1  01/15/07\tTrans    A -300   \n\n\n2 02/01/07 STO A -450\n   0 00/00/00 none n 0",
          "1 01/15/07 Trans A -300\r\n2 02/01/07 STO A -450\r\n0 00/00/00 none n 0  \r\n",
      },
      kCanonicalLedger, [&](const LedgerLoad& load) {
        // The next rewrite restores the canonical layout.
        ASSERT_EQ(problemText(saveLedger(host.disk, path, load.records, {})), "no problem");
        // Whichever layout was read, the saved bytes are the same, so nothing of the original
        // spacing is carried along in the records.
        EXPECT_EQ(saved("current.txt"), kCanonical);
      });
}

// The second text is one single line without a line end, which shows that the closing line is
// recognised by its number 0 and its place as a record's first word, not by starting a line.
TEST_F(TransactionLedger, ANumberZeroEndsTheLedgerAndOnlyWhitespaceMayFollowIt) {
  expectEachReadsAs({"1 01/15/07 Trans A -300\n2 02/01/07 STO A -450\n0 00/00/00 none n 0  \n\n \t\r\n\n",
                     "1 01/15/07 Trans A -300 2 02/01/07 STO A -450 0 00/00/00 none n 0"},
                    kCanonicalLedger);
}

TEST_F(TransactionLedger, AMissingFileIsAnEmptyLedgerAndTheFirstRewriteCreatesIt) {
  // A missing file counts as a ledger with no records, so numbering starts at 1. An existing but
  // empty file is different: the damage cases report it as lacking its closing line.
  const LedgerLoad load = loadMissingFile();
  EXPECT_EQ(nextTransactionNumber(load.records), 1);

  // The value -12.5 is exact in binary, so the text expected below does not depend on rounding.
  const TransactionRecord first = record(1, "03/05/07", "food", "t", -12.5f);
  // The span views this one record in place as the list of new records; the loaded ones, here
  // none, are passed separately and written first.
  ASSERT_EQ(problemText(saveLedger(host.disk, path, load.records, std::span(&first, 1))), "no problem");
  EXPECT_EQ(saved("current.txt"), "1 03/05/07 food t -12.5\n0 00/00/00 none n 0  \n");
  // The whole folder is compared, so a temporary file left behind by the save would fail here. The
  // history file is expected beside the ledger.
  EXPECT_EQ(folder.listing(), "accounts.history\ncurrent.txt\n");
}

// Unlike an empty file, the closing line alone is a whole ledger, so no problem is reported.
TEST_F(TransactionLedger, TheLoneEndMarkerIsAnEmptyLedger) {
  const LedgerLoad load = loadFile("0 00/00/00 none n 0  \n");
  EXPECT_EQ(problemText(load.problem), "no problem");
  EXPECT_EQ(nextTransactionNumber(load.records), 1);
}

// The first record fills its words exactly: 8, 9 and 4 bytes. The second shows that a date is kept
// as text: \"x\" loads without complaint, since nothing here requires it to be a calendar date.
TEST_F(TransactionLedger, WordsUpToTheirLimitsAreKept) {
  const LedgerLoad load = loadFile("1 12/31/99 Groceries tttt 1\n2 x y z 2\n0 00/00/00 none n 0  \n");
  EXPECT_EQ(problemText(load.problem), "no problem");
  EXPECT_EQ(load.records, (Ledger{record(1, "12/31/99", "Groceries", "tttt", 1), record(2, "x", "y", "z", 2)}));
}

constexpr const char* kNoClosingLine = "the file ends without its closing line \"0 00/00/00 none n 0\"";
constexpr const char* kTextAfter = "text follows the closing line";
// Long enough that the records and the closing line are read straight from
// the piece, before the word-by-word reader sees the end.
const std::string kCutAmidLongText = "1 01/15/07 Trans A -300\n2 02/01/07 STO A -450\n" + std::string(100, '\n');
const std::string kAppendedAfterLongText =
    "1 01/15/07 Trans A -300\n0 00/00/00 none n 0  \n" + std::string(100, '\n') + "2 02/01/07 STO A -450\n";

// The records before the damage are the first of the canonical ones.
const DamageCase kDamageCases[] = {
    {"1 01/15/07 Trans A -300\n2 02/01/07 STO A -450\nx3 03/01/07 STO A 5\n", 3,
     "the number \"x3\" is not a whole number", 2},
    {"1.5 01/15/07 Trans A -300\n", 1, "the number \"1.5\" is not a whole number", 0},
    {"2147483648 01/15/07 Trans A -300\n", 1, "the number \"2147483648\" is too large", 0},
    {"1 01/15/07 Trans A -300\n-99999999999 01/16/07 food t 5\n", 2, "the number \"-99999999999\" is too large", 1},
    {"+99999999999 01/15/07 Trans A -300\n", 1, "the number \"+99999999999\" is too large", 0},
    {"1 01/15/07 Trans A 1e400\n", 1, "the amount \"1e400\" is too large", 0},
    {"1 01/15/07 Trans A -3.5e38\n", 1, "the amount \"-3.5e38\" is too large", 0},
    {"1 01/15/07 Trans A 1e-50\n", 1, "the amount \"1e-50\" is too small to keep", 0},
    {"1 01/15/07 Trans A 1e-400\n", 1, "the amount \"1e-400\" is too small to keep", 0},
    {"1 01/15/07 Trans A -0.00000000000000000000000000000000000000000000001\n", 1,
     "the amount \"-0.00000000000000000...\" is too small to keep", 0},
    {"99999999999x 01/15/07 Trans A -300\n", 1, "the number \"99999999999x\" is not a whole number", 0},
    {"1 01/15/07 Trans A -300\n2 02/01/07 STO A 12abc\n", 2, "the amount \"12abc\" is not a number", 1},
    {"1 01/15/07 Trans A nan\n", 1, "the amount \"nan\" is not a number", 0},
    {"1 01/15/07 Trans A inf\n", 1, "the amount \"inf\" is not a number", 0},
    {"1 01/15/07 Trans A 1e39\n", 1, "the amount \"1e39\" is too large", 0},
    {"1 01/15/07 Trans A abc\n", 1, "the amount \"abc\" is not a number", 0},
    {"1 01/15/07 Trans A -300\n2 02/01/207 STO A -450\n", 2, "the date \"02/01/207\" is longer than 8 bytes", 1},
    {"1 01/15/07 Groceries1 A -300\n", 1, "the type \"Groceries1\" is longer than 9 bytes", 0},
    {"1 01/15/07 Trans A -300\r\n2 02/01/07 STO tttww -450\r\n", 2, "the who-code \"tttww\" is longer than 4 bytes", 1},
    // A damage report quotes only the start of a long word, never splitting a character.
    {"1 01/15/07 GroceriesAndMoreGroceries A -300\n", 1, "the type \"GroceriesAndMoreGroc...\" is longer than 9 bytes",
     0},
    {"1 01/15/07 a\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9 A -300\n", 1,
     "the type \"a\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9...\" is longer than 9 bytes", 0},
    // No field is ever longer than 64 characters, however the number reads.
    {"00000000000000000000000000000000000000000000000000000000000000000001 01/15/07 Trans A -300\n", 1,
     "the number \"00000000000000000000...\" is not a whole number", 0},
    {"1 01/15/07 Trans A 1.000000000000000000000000000000000000000000000000000000000000000001\n", 1,
     "the amount \"1.000000000000000000...\" is not a number", 0},
    // A record cut short, even across line breaks, is found on the line of its last word.
    {"1 01/15/07 Trans A -300\n2 02/01/07 STO A\n", 2, "the file ends in the middle of a record", 1},
    {"1 01/15/07 Trans A -300\n2\n02/01/07\n\n", 3, "the file ends in the middle of a record", 1},
    {"1 01/15/07 Trans A -300\n2 02/01/07 STO A -450\n0 00/00/00 none n\n", 3,
     "the file ends in the middle of a record", 2},
    // A file is whole only with its closing line: one cut between records,
    // or empty, is reported at its last line that holds text (or line 1)
    // with every record it holds.
    {"1 01/15/07 Trans A -300\n2 02/01/07 STO A -450\n", 2, kNoClosingLine, 2},
    {"1 01/15/07 Trans A -300\n2 02/01/07 STO A -450", 2, kNoClosingLine, 2},
    {"1 01/15/07 Trans A -300\n\n \r\n\n", 1, kNoClosingLine, 1},
    {kCutAmidLongText.c_str(), 2, kNoClosingLine, 2},
    {"", 1, kNoClosingLine, 0},
    {"\n\n  \r\n", 1, kNoClosingLine, 0},
    {"\xEF\xBB\xBF", 1, kNoClosingLine, 0},
    // Text after the closing line is reported where it starts; the records
    // before the closing line are read.
    {"1 01/15/07 Trans A -300\n0 00/00/00 none n 0  \n2 02/01/07 STO A -450\n", 3, kTextAfter, 1},
    {"1 01/15/07 Trans A -300\n0 00/00/00 none n 0 -450\n", 2, kTextAfter, 1},
    {"1 01/15/07 Trans A -300\n0 00/00/00 none n 0  \n\n\n0 00/00/00 none n 0  \n", 5, kTextAfter, 1},
    {kAppendedAfterLongText.c_str(), 103, kTextAfter, 1},
};

TEST_F(TransactionLedger, ReportsDamageWithItsLineAndKeepsTheRecordsBefore) {
  expectDamageReports(kDamageCases, kCanonicalLedger);
}

// A line feed, a carriage return and the two together each end one line,
// in a short file read word by word and in a long one whose usual records
// are read in runs.
TEST_F(TransactionLedger, CountsEveryKindOfLineEndAlikeInADamageReport) {
  struct LineEnds {
    const char* name;
    std::string end;
    // CR LF is one line end, but LF CR is two, because only a carriage return directly followed by
    // a line feed forms a pair.
    int linesPerEnd;
  };
  const LineEnds kinds[] = {{"LF", "\n", 1}, {"CR", "\r", 1}, {"CR LF", "\r\n", 1}, {"LF CR", "\n\r", 2}};
  for (const LineEnds& kind : kinds) {
    // Two lines keep the text short enough for the word-by-word reader, while 3000 make it long
    // enough for reading in runs; both must count lines alike.
    for (const int goodLines : {2, 3000}) {
      SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(goodLines) + " good lines");
      std::string text;
      for (int i = 1; i <= goodLines; ++i) text += std::to_string(i) + " 01/15/07 Trans A -300" + kind.end;
      // The bad word is the first one of its record, so the expected line is simply the one after
      // the good lines.
      const LedgerLoad load = loadFile(text + "x 01/16/07 STO A 5" + kind.end);
      // The assertion has to stop the test here, because the next line dereferences the problem.
      ASSERT_TRUE(load.problem);
      EXPECT_EQ(load.problem->line, goodLines * kind.linesPerEnd + 1);
      EXPECT_EQ(load.records.size(), static_cast<std::size_t>(goodLines));
    }
  }
}

// What follows the closing line is scanned for text piece by piece, however
// far it lies.
TEST_F(TransactionLedger, TextFarAfterTheClosingLineIsFound) {
  const std::string blanks(600 * 1024, ' ');
  const LedgerLoad load = loadFile(kCanonical + blanks + "\n\n" + blanks + "x\n");
  EXPECT_EQ(problemText(load.problem), path + "|6|text follows the closing line");
  EXPECT_EQ(load.records, kCanonicalLedger);
  // The same stretch without the x, and without a final line end, has to pass: distance alone is
  // not damage.
  EXPECT_EQ(problemText(loadFile(kCanonical + blanks + "\n" + blanks).problem), "no problem");
}

// The name given to parseLedger is what the report shows; the text itself comes from memory.
// problemText joins name, line and reason with bars, while describe() makes the sentence a user
// reads.
TEST(TransactionLedgerText, ParsesTextUnderTheGivenName) {
  const LedgerLoad load = parseLedger("1 01/15/07 Trans A 12abc\n", "current.txt");
  EXPECT_EQ(problemText(load.problem), "current.txt|1|the amount \"12abc\" is not a number");
  EXPECT_EQ(load.problem->describe(), "current.txt is damaged at line 1: the amount \"12abc\" is not a number");
  EXPECT_EQ(load.records, Ledger{});
}

// Loaded amounts are not copied through as text but written anew with six significant digits:
// 12.50 becomes 12.5, 1234.567 becomes 1234.57, and +0.0 becomes 0. From a million up the exponent
// form appears, with a three-digit exponent. Dates stay as they were typed, such as 1/2/07, and
// the closing line gets back its two trailing spaces.
TEST_F(TransactionLedger, RewritesRecordsThenNewLinesThenTheEndMarker) {
  const LedgerLoad load = loadFile(
      "1 01/15/07 Trans A 12.50\n"
      "2 01/16/07 food w 1234.567\n"
      "3 01/17/07 pay t +0.0\n"
      "4 01/18/07 rent t -1234567\n"
      "5 1/2/07 Groceries tttt -5\n"
      "0 00/00/00 none n 0\n");
  ASSERT_EQ(problemText(load.problem), "no problem");
  // These are passed apart from the loaded records and must come out after them, in this order.
  // The tiny amount checks the exponent form at the small end.
  const std::vector<TransactionRecord> newRecords = {record(6, "03/05/07", "Trans", "A", 300),
                                                     record(7, "03/05/07", "STO", "A", -0.00001f)};
  ASSERT_EQ(problemText(saveLedger(host.disk, path, load.records, newRecords)), "no problem");
  EXPECT_EQ(saved("current.txt"),
            "1 01/15/07 Trans A 12.5\n"
            "2 01/16/07 food w 1234.57\n"
            "3 01/17/07 pay t 0\n"
            "4 01/18/07 rent t -1.23457e+006\n"
            "5 1/2/07 Groceries tttt -5\n"
            "6 03/05/07 Trans A 300\n"
            "7 03/05/07 STO A -1e-005\n"
            "0 00/00/00 none n 0  \n");
  EXPECT_EQ(folder.listing(), "accounts.history\ncurrent.txt\n");
}

// The amounts run from -0.25 to -999.25. They are exact in binary and need at most five
// significant digits, so the rewrite must give back the very text that was read.
TEST_F(TransactionLedger, HasNoCapacityLimit) {
  std::string text;
  for (int n = 1; n <= 12000; ++n)
    text += std::to_string(n) + " 03/05/07 food t -" + std::to_string(n % 1000) + ".25\n";
  text += ledgerEndMarker;
  const LedgerLoad load = loadFile(text);
  ASSERT_EQ(problemText(load.problem), "no problem");
  EXPECT_EQ(load.records.size(), 12000u);
  EXPECT_EQ(nextTransactionNumber(load.records), 12001);
  // 12000 % 1000 is 0, so the last amount is -0.25.
  EXPECT_EQ(load.records.back(), record(12000, "03/05/07", "food", "t", -0.25f));
  ASSERT_EQ(problemText(saveLedger(host.disk, path, load.records, {})), "no problem");
  EXPECT_TRUE(saved("current.txt") == text);  // not printed: 12001 lines
}

// Duplicate and negative numbers are neither refused nor corrected, and new records are added
// without renumbering the old ones. With three records loaded the next number is 4, although 5 is
// already in use twice.
TEST_F(TransactionLedger, RewritesHandEditedNumbersAsTheyAre) {
  const LedgerLoad load = loadFile(
      "5 01/15/07 Trans A 1\n"
      "5 01/16/07 Trans A 2\n"
      "-7 01/17/07 Trans A 3\n"
      "0 00/00/00 none n 0  \n");
  ASSERT_EQ(problemText(load.problem), "no problem");
  // The next number is the position, not the largest number + 1.
  EXPECT_EQ(nextTransactionNumber(load.records), 4);
  const TransactionRecord next = record(nextTransactionNumber(load.records), "03/05/07", "food", "t", -1);
  ASSERT_EQ(problemText(saveLedger(host.disk, path, load.records, std::span(&next, 1))), "no problem");
  EXPECT_EQ(saved("current.txt"),
            "5 01/15/07 Trans A 1\n"
            "5 01/16/07 Trans A 2\n"
            "-7 01/17/07 Trans A 3\n"
            "4 03/05/07 food t -1\n"
            "0 00/00/00 none n 0  \n");
}

TEST(TransactionLine, IsTheFiveFieldsWithOneSpaceBetweenAndALineEnd) {
  EXPECT_EQ(recordLineText(record(3, "03/05/07", "food", "t", -12.5f)), "3 03/05/07 food t -12.5\n");
  // 12345.25 is exact as a float and lies halfway between two six-digit values. The expected
  // 12345.3 shows that a half is rounded away from zero; rounding halves to even would give
  // 12345.2.
  EXPECT_EQ(recordLineText(record(1000, "12/31/99", "Groceries", "tttt", 12345.25f)),
            "1000 12/31/99 Groceries tttt 12345.3\n");
  EXPECT_EQ(recordLineText(record(2, "01/01/07", "Trans", "A", 2000)), "2 01/01/07 Trans A 2000\n");
}

TEST(TransactionLine, AnEmptyLedgerIsTheEndMarkerAlone) {
  EXPECT_EQ(ledgerText({}, {}), "0 00/00/00 none n 0  \n");
  EXPECT_EQ(ledgerEndMarker, "0 00/00/00 none n 0  \n");
}

// Numbers the records by their position, as a real ledger would be. The three words are fillers,
// so the tests built on this vary nothing but the amounts.
Ledger ledgerOf(const std::vector<float>& amounts) {
  Ledger ledger;
  for (const float amount : amounts) ledger.push_back(record(nextTransactionNumber(ledger), "x", "y", "z", amount));
  return ledger;
}

// The exact sum of the amounts as their rows show them, rounded to six
// significant digits: the same in either order.
TEST(LedgerTotal, IsTheExactSumOfTheShownAmountsInEitherOrder) {
  // Several rows would fail if the amounts were added up as floats. Beside 3e38 the 2911.58 would
  // vanish, and 3e38 twice would overflow, although 6e+038 is expected. Ten times 0.1 must give
  // exactly 1, which needs the decimal value shown, not the binary one stored. Rounding to six
  // digits comes after the sum: 999999 and 0.5 make 999999.5, shown as 1e+006.
  const struct {
    std::vector<float> amounts;
    std::string total;
  } cases[] = {
      {{}, "0"},
      {{-300, -450}, "-750"},
      {{2500, -45.5f, -60}, "2394.5"},
      {{2500, -0.1f, -499.9f}, "2000"},
      {{2500, 256.14f, 243.86f}, "3000"},
      {{2911.58f, 3e38f, -3e38f}, "2911.58"},
      {{1e8f, 1, -1e8f}, "1"},
      {std::vector<float>(10, 0.1f), "1"},
      {{0.1f, 0.2f}, "0.3"},
      {{-677.43f, 0.01f, -0.01f}, "-677.43"},
      {{1234567.5f}, "1.23457e+006"},
      {{1234.565f}, "1234.56"},  // the float is 1234.56494..., shown as 1234.56
      {{16777216}, "1.67772e+007"},
      {{999999, 1}, "1e+006"},
      {{1000000, 5}, "1.00001e+006"},  // 1000005: the half goes away from zero
      {{-1000000, -5}, "-1.00001e+006"},
      {{1000000, 4}, "1e+006"},
      {{999999, 0.5f}, "1e+006"},
      {{1e-5f, 1e-5f}, "2e-005"},
      {{0.0001f, -0.00005f}, "5e-005"},
      {{1e-45f}, "1.4013e-045"},
      {{-0.0f}, "0"},
      {{3e38f, 3e38f}, "6e+038"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    EXPECT_EQ(ledgerTotal(ledgerOf(c.amounts)).amountText(), c.total);
    // Adding from the other end must give the same text. A sum that rounded on the way would
    // depend on the order, as with 1e8, 1 and -1e8, where the 1 could be lost.
    const std::vector<float> reversed(c.amounts.rbegin(), c.amounts.rend());
    EXPECT_EQ(ledgerTotal(ledgerOf(reversed)).amountText(), c.total);
  }
}

// Six significant digits of a whole number of cents, as the files write
// them, reckoned in whole numbers: the reference for the exact sums.
std::string sixDigitsOfCents(std::int64_t cents) {
  // Working on the magnitude makes halves go away from zero for both signs; the sign is put back
  // at the end.
  const std::int64_t magnitude = cents < 0 ? -cents : cents;
  std::int64_t unit = 1;
  while (magnitude / unit > 999999) unit *= 10;
  // After the loop, unit is the power of ten that leaves at most six digits. For 1234565 cents it
  // is 10: adding 5 gives 1234570, and dividing and multiplying by 10 keeps it, which is 12345.70.
  // With unit 1 the half is 0 and the value is unchanged.
  const std::int64_t rounded = (magnitude + unit / 2) / unit * unit;
  // The value now has at most six significant digits, which a float can hold and give back, so the
  // conversion does not disturb the text.
  return formatAmount(static_cast<float>((cents < 0 ? -rounded : rounded) / 100.0));
}

TEST(LedgerTotal, AgreesWithADecimalReferenceOnRandomLedgersOfCents) {
  // The fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 random(20270131);
  std::uniform_int_distribution<int> sizes(1, 400);
  std::uniform_int_distribution<std::int64_t> everyday(-99999, 99999);
  // The bound of 9999.99 keeps amounts within six significant digits, so the text shown for a
  // record is exactly its cents. With larger amounts the rows would be rounded while the reference
  // still added the exact cents, and the two would disagree.
  std::uniform_int_distribution<std::int64_t> large(-999999, 999999);
  for (int ledgerNumber = 0; ledgerNumber < 300; ++ledgerNumber) {
    Ledger ledger;
    std::int64_t cents = 0;
    const int size = sizes(random);
    for (int i = 0; i < size; ++i) {
      const std::int64_t amount = ledgerNumber % 2 ? everyday(random) : large(random);
      cents += amount;
      // The units are hundredths, so the amount takes the same way through text and parser as one
      // read from a file.
      const std::string text = ExactDecimal::fromUnits(amount, 2).plainText();
      ledger.push_back(record(i + 1, "x", "y", "z", parseWholeAmount(text).value()));
    }
    // The assertion ends the test at the first mismatch and names the ledger, so that one seed and
    // one number identify the case.
    ASSERT_EQ(ledgerTotal(ledger).amountText(), sixDigitsOfCents(cents)) << "ledger " << ledgerNumber;
  }
}

}  // namespace

namespace {

// A record read from the start of a long text, where the reader takes the
// usual layout straight from the piece, and the same record alone before the
// end marker, too near the end for that: read word by word.
struct BothWays {
  // Both results come from the same record line; they differ in what follows it, so a difference
  // between them is due to the reader's path.
  LedgerLoad fromLongText;
  LedgerLoad fromShortText;
  // The amount words as spelled in the text. They are compared as well because records hold
  // floats, which cannot tell \"5.\" from \"+5\".
  std::vector<std::string> amountTextsLong;
  std::vector<std::string> amountTextsShort;
};

// Runs the record reader over the text with a small receiver that collects the amount words. What
// the reader reports about damage is not looked at here; words handed over before it stopped are
// still returned.
std::vector<std::string> amountTextsOf(std::string_view text) {
  std::vector<std::string> texts;
  struct {
    // Refers to the vector outside, so what keep() adds is what the function returns.
    std::vector<std::string>& texts;
    TransactionRecord record;
    // Hands out the same record again and again; its contents are overwritten and not needed.
    TransactionRecord& slot() { return record; }
    void keep(std::string_view amountText) { texts.emplace_back(amountText); }
    void leave() {}
  } sink{texts, {}};
  TokenScanner scanner(text);
  const std::string path = "current.txt";
  RecordFields fields(scanner, path);
  fields.transactions(sink);
  return texts;
}

// The hundred line ends keep the end marker far from the record, which lets the long text take the
// fast path; the short text puts the marker directly after it.
BothWays readBothWays(const std::string& line) {
  std::string longText = line;
  longText.append(100, '\n');
  longText += ledgerEndMarker;
  const std::string shortText = line + std::string(ledgerEndMarker);
  return {parseLedger(longText, "current.txt"), parseLedger(shortText, "current.txt"), amountTextsOf(longText),
          amountTextsOf(shortText)};
}

}  // namespace

// The lines mix the usual layout with near misses: extra spaces, a tab, words one byte too long,
// odd spellings of numbers and broken amounts. Whether the fast path takes a line or leaves it to
// the slower reader, the outcome must be the same.
TEST(TransactionLedgerText, TheUsualLayoutReadsAsWordByWord) {
  const char* lines[] = {
      "1 01/02/07 food t -12.34\n",    "08 01/02/07 food t 5.\n",        "1 01/02/07 food t .5\n",
      "1 01/02/07 food t -0\n",        "1 01/02/07 food t -.5\n",        "1 01/02/07 food t 1234567\n",
      "1 01/02/07 food t 12345678\n",  "1 01/02/07 food t 123456.7\n",   "1 01/02/07 food t 1.5e3\n",
      "1 01/02/07 food t +5\n",        "1 01/02/07 food t 00012.50\n",   "1 01/02/07 food t 0.0000001\n",
      "123456789 01/02/07 food t 1\n", "1234567890 01/02/07 food t 1\n", "1 01/02/077 food t 1\n",
      "1 01/02/07 Groceries t 1\n",    "1 01/02/07 Groceriess t 1\n",    "1 01/02/07 f tw 1\n",
      "1 01/02/07 f twTW 1\n",         "1 01/02/07 f twTWx 1\n",         "1 01/02/07 caf\xC3\xA9 t 1\n",
      "1 01/02/07 food t 12abc\n",     "1 01/02/07 food t -\n",          "1 01/02/07 food t 1..2\n",
      "1  01/02/07 food t 1\n",        "1\t01/02/07 food t 1\n",         "1 01/02/07 food t 1\r\n",
      "x 01/02/07 food t 1\n",         "0 01/02/07 food t 1\n",          "0 01/02/07 food t x\n"};
  for (const char* line : lines) {
    const BothWays read = readBothWays(line);
    EXPECT_EQ(read.fromLongText.records, read.fromShortText.records) << line;
    EXPECT_EQ(read.fromLongText.problem.has_value(), read.fromShortText.problem.has_value()) << line;
    // Both problems must exist before they are dereferenced. A difference in whether they exist
    // has already been reported above.
    if (read.fromLongText.problem && read.fromShortText.problem) {
      // Text after a closing line is found where it starts: in the long
      // text, past its hundred line ends.
      const bool after = read.fromShortText.problem->ending == FileProblem::Ending::textAfterClosingLine;
      EXPECT_EQ(read.fromLongText.problem->line, read.fromShortText.problem->line + (after ? 100 : 0)) << line;
      EXPECT_EQ(read.fromLongText.problem->what, read.fromShortText.problem->what) << line;
    }
    EXPECT_EQ(read.amountTextsLong, read.amountTextsShort) << line;
  }
  // Two empty lists would also compare equal above, so one expected spelling is pinned down here.
  EXPECT_EQ(readBothWays(lines[0]).amountTextsLong, std::vector<std::string>{"-12.34"});
}
