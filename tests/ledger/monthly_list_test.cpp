/*
 * Checks how the monthly list is read from text and saved back, damage included. The fixture ties
 * the file name to the loader; tests put a text in place, load it and compare the result with
 * records built by entry(). Saving takes the entries already loaded plus one new entry and writes
 * the whole file again with its closing line. kCanonical and kCanonicalList are the same list as
 * text and as records, and the damage table counts its surviving entries from the latter, so a
 * change to one needs a change to the others.
 */
#include "ledger/monthly_list.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ledger/amount_format.h"
#include "support/record_file_fixture.h"

// Shows an entry as its fields when a comparison fails.
static void PrintTo(const MonthlyRecord& r, std::ostream* out) {
  *out << "{" << r.number << " " << r.type.view() << " " << r.who << " " << formatAmount(r.amount) << "}";
}

namespace {

// The type must fit in nine bytes; "Groceries", used below, fills them exactly.
MonthlyRecord entry(std::int32_t number, std::string_view type, char who, float amount) {
  return MonthlyRecord{number, Word<9>::from(type).value(), who, amount};
}

// The closing line ends in two spaces. Saving writes them, but reading does not need them, as the
// second layout in the first test shows.
const std::string kCanonical =
    "1 STO A -450\n"
    "2 STO A -35.5\n"
    "0 none n 0  \n";

const MonthlyList kCanonicalList = {entry(1, "STO", 'A', -450), entry(2, "STO", 'A', -35.5f)};

class MonthlyListFile : public RecordFileTest<MonthlyList> {
 protected:
  MonthlyListFile() : RecordFileTest("monthtrans.txt", loadMonthlyList) {}
};

// Any whitespace parts the fields and line ends have no special role: an entry may spread over
// several lines, two may share one, and blanks may follow the closing line.
TEST_F(MonthlyListFile, ReadsTheCanonicalFileAndOtherLayoutsAlike) {
  expectEachReadsAs(
      {
          kCanonical.c_str(),
          "1\nSTO\nA\n-450 2 STO\n\n  A -35.5 0 none n 0",
          "  1   STO\tA  -450  \r\n2 STO A -35.5\r\n0 none n 0  \r\n",
          "1 STO A -450\n2 STO A -35.5\n0 none n 0  \n\n \t\r\n",
      },
      kCanonicalList);
}

TEST_F(MonthlyListFile, AMissingFileIsAnEmptyListAndAddingToItCreatesIt) {
  const MonthlyListLoad load = loadMissingFile();

  ASSERT_EQ(problemText(saveMonthlyList(host.disk, path, load.records, entry(1, "STO", 'A', -450))), "no problem");
  // Saving also leaves accounts.history in the folder, which the listing below expects.
  EXPECT_EQ(saved("monthtrans.txt"), "1 STO A -450\n0 none n 0  \n");
  EXPECT_EQ(folder.listing(), "accounts.history\nmonthtrans.txt\n");
}

TEST_F(MonthlyListFile, TheLoneEndMarkerIsAnEmptyList) { expectEachReadsAs({"0 none n 0  \n"}, {}); }

TEST_F(MonthlyListFile, OtherNumbersPlayNoPart) {
  const MonthlyListLoad load = loadFile(
      "7 STO A -450\n"
      "3 rent w 12.50\n"
      "0 none n 0  \n");
  EXPECT_EQ(problemText(load.problem), "no problem");
  // The numbers 7 and 3 come back as they stand, in file order, neither sorted nor renumbered.
  EXPECT_EQ(load.records, (MonthlyList{entry(7, "STO", 'A', -450), entry(3, "rent", 'w', 12.5f)}));

  // The next entry is numbered by position.
  const auto next = static_cast<std::int32_t>(load.records.size() + 1);
  // Two entries are loaded, so the new one gets number 3 although an entry numbered 3 is already
  // there; saving accepts the duplicate.
  ASSERT_EQ(problemText(saveMonthlyList(host.disk, path, load.records, entry(next, "STO", 'A', 1234.567f))),
            "no problem");
  // Amounts are written anew with at most six significant digits: 12.50 becomes 12.5 and 1234.567
  // becomes 1234.57.
  EXPECT_EQ(saved("monthtrans.txt"),
            "7 STO A -450\n"
            "3 rent w 12.5\n"
            "3 STO A 1234.57\n"
            "0 none n 0  \n");
}

// The line reported with this is that of the last word, not of the blank lines after it: two
// entries followed by an empty line give 2. A file without words gives 1.
constexpr const char* kNoClosingLine = "the file ends without its closing line \"0 none n 0\"";
// Here the line is that of the first word after the closing line. Such text is not parsed, so "4
// STO AB 1e39" brings this message and no complaint about the who-code.
constexpr const char* kTextAfter = "text follows the closing line";

// The entries before the damage are the first of the canonical ones.
const DamageCase kDamageCases[] = {
    {"1 STO A -450\n2 STO AB -35.5\n", 2, "the who-code \"AB\" is longer than 1 byte", 1},
    {"1 STO tw -450\n", 1, "the who-code \"tw\" is longer than 1 byte", 0},
    {"1 STO A -450\n2 STO A -35.5\n3 Groceries1 A 5\n", 3, "the type \"Groceries1\" is longer than 9 bytes", 2},
    {"1 STO A -450\nx2 STO A -35.5\n", 2, "the number \"x2\" is not a whole number", 1},
    {"1 STO A 12abc\n", 1, "the amount \"12abc\" is not a number", 0},
    {"1 STO A nan\n", 1, "the amount \"nan\" is not a number", 0},
    {"1 STO A -1e39\n", 1, "the amount \"-1e39\" is too large", 0},
    {"99999999999 STO A -450\n", 1, "the number \"99999999999\" is too large", 0},
    {"1 STO A -450\r\n2 STO\r\n", 2, "the file ends in the middle of a record", 1},
    {"1 STO A -450\n2 STO A -35.5\n0 none n\n", 3, "the file ends in the middle of a record", 2},
    // Whole only with the closing line, and nothing but whitespace after it.
    {"1 STO A -450\n2 STO A -35.5\n", 2, kNoClosingLine, 2},
    {"1 STO A -450\r\n2 STO A -35.5\r\n\r\n", 2, kNoClosingLine, 2},
    {"", 1, kNoClosingLine, 0},
    {" \r\n\n", 1, kNoClosingLine, 0},
    {"1 STO A -450\n0 none n 0  \n2 STO A -35.5\n", 3, kTextAfter, 1},
    {"1 STO A -450\n0 none n 0  \n4 STO AB 1e39 not read\n", 3, kTextAfter, 1},
    {"0 none n 0 x", 1, kTextAfter, 0},
};

TEST_F(MonthlyListFile, ReportsDamageWithItsLineAndKeepsTheEntriesBefore) {
  expectDamageReports(kDamageCases, kCanonicalList);
}

TEST_F(MonthlyListFile, RewritesTheEntriesTheNewLineAndTheEndMarker) {
  ASSERT_EQ(problemText(saveMonthlyList(host.disk, path, kCanonicalList, entry(3, "Groceries", 'w', 12345.25f))),
            "no problem");
  // 12345.25 is exact as a float, so it lies midway between two six-digit amounts; it must come
  // out as 12345.3, where rounding half to even would give 12345.2.
  EXPECT_EQ(saved("monthtrans.txt"),
            "1 STO A -450\n"
            "2 STO A -35.5\n"
            "3 Groceries w 12345.3\n"
            "0 none n 0  \n");
  EXPECT_EQ(monthlyListText({}, entry(1, "STO", 'A', -450)), "1 STO A -450\n0 none n 0  \n");
  EXPECT_EQ(monthlyEndMarker, "0 none n 0  \n");
}

}  // namespace
