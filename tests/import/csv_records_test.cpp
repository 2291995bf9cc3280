#include "import/csv_records.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace {

// The records as one text, a record a line: its line number, then each
// field in brackets, so that a field's blanks and line breaks show.
std::string shown(const std::vector<CsvRecord>& records) {
  std::string text;
  for (const CsvRecord& record : records) {
    text += std::to_string(record.line) + ":";
    for (const std::string& field : record.fields) text += "[" + field + "]";
    text += "\n";
  }
  return text;
}

std::string recordsOf(std::string_view text, char separator) {
  const auto records = csvRecords(text, separator);
  return records.done() ? shown(records.value()) : "refused: " + records.failure();
}

struct CsvCase {
  std::string_view name;
  std::string_view text;
  char separator;
  std::string_view records;  // as shown() gives them, or "refused: " and why
};

const CsvCase readCases[] = {
    {"plain", "Date,Amount\n2026-01-02,-3.50\n", ',', "1:[Date][Amount]\n2:[2026-01-02][-3.50]\n"},
    {"no line end at the end", "a,b\nc,d", ',', "1:[a][b]\n2:[c][d]\n"},
    {"empty text", "", ',', ""},
    {"blank lines only", "\n\r\n\r", ',', ""},
    {"CR LF", "a,b\r\nc,d\r\n", ',', "1:[a][b]\n2:[c][d]\n"},
    {"CR", "a,b\rc,d\r", ',', "1:[a][b]\n2:[c][d]\n"},
    {"mixed line ends", "a\r\nb\nc\rd", ',', "1:[a]\n2:[b]\n3:[c]\n4:[d]\n"},
    // A blank line is left out, and still counted.
    {"blank lines", "\n\na\r\n\r\n\rb\n\n", ',', "3:[a]\n6:[b]\n"},
    {"a line of blanks is a record", "a\n  \n\tb", ',', "1:[a]\n2:[  ]\n3:[\tb]\n"},
    {"blanks around unquoted fields kept", " a , b\t,c ", ',', "1:[ a ][ b\t][c ]\n"},
    {"trailing separator", "a,b,\nc,,\n", ',', "1:[a][b][]\n2:[c][][]\n"},
    {"trailing separator at the end", "a,", ',', "1:[a][]\n"},
    {"empty fields", ",,\n,", ',', "1:[][][]\n2:[][]\n"},
    {"quoted", "\"a\",\"b c\"\n", ',', "1:[a][b c]\n"},
    {"quoted separators", "\"Smith, J\",\"1,234.50\"\n", ',', "1:[Smith, J][1,234.50]\n"},
    {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\",\"\"\"\"\"\"\n", ',', "1:[say \"hi\"][\"][\"\"]\n"},
    {"empty quoted fields", "\"\",\"\"\n\"\"", ',', "1:[][]\n2:[]\n"},
    {"quoted at the end of the text", "a,\"b\"", ',', "1:[a][b]\n"},
    {"quoted and unquoted mixed", "1,\"x\",2,\"y\"", ',', "1:[1][x][2][y]\n"},
    // A line end inside quotes is a line feed in the field, and its line is counted.
    {"LF in quotes", "\"a\nb\",c\nd", ',', "1:[a\nb][c]\n3:[d]\n"},
    {"CR LF in quotes", "\"a\r\nb\",c\r\nd", ',', "1:[a\nb][c]\n3:[d]\n"},
    {"CR in quotes", "\"a\rb\",c\rd", ',', "1:[a\nb][c]\n3:[d]\n"},
    {"blank lines in quotes", "x\n\"\n\n\",y\nz", ',', "1:[x]\n2:[\n\n][y]\n5:[z]\n"},
    {"quote in a quoted field across lines", "\"a\"\"\n\"\"b\"\n", ',', "1:[a\"\n\"b]\n"},
    // Blanks outside the quotes are not the field's: some programs put a space after each separator.
    {"blanks around quoted fields", "\"a\", \"b\" ,\t\"c\"\t\n", ',', "1:[a][b][c]\n"},
    {"semicolon", "Datum;Betrag\n01.02.2026;\"-1.234,50\"\n", ';', "1:[Datum][Betrag]\n2:[01.02.2026][-1.234,50]\n"},
    {"semicolon keeps commas", "a,b;c", ';', "1:[a,b][c]\n"},
    {"tab", "a\tb\t\"c\td\"\n", '\t', "1:[a][b][c\td]\n"},
    {"tab: tabs are no blanks", "\t\"a\"\t", '\t', "1:[][a][]\n"},
    {"bar", "a|\"b|c\"|", '|', "1:[a][b|c][]\n"},
    {"UTF-8 bytes are plain bytes",
     "Caf\xC3\xA9,\xE2\x82\xAC"
     "5",
     ',',
     "1:[Caf\xC3\xA9][\xE2\x82\xAC"
     "5]\n"},
};

const CsvCase refusedCases[] = {
    {"unclosed quote", "a,b\n\"c,d\n", ',', "refused: line 2 opens a quoted field that is never closed"},
    {"unclosed quote across lines", "\"a\nb\r\nc", ',', "refused: line 1 opens a quoted field that is never closed"},
    {"unclosed after a doubled quote", "x\n\"a\"\"", ',', "refused: line 2 opens a quoted field that is never closed"},
    {"a lone quote", "\"", ',', "refused: line 1 opens a quoted field that is never closed"},
    {"quote inside an unquoted field", "a\nb,12\" pizza,c\n", ',',
     "refused: line 2 has a quote inside a field that is not quoted"},
    {"quote at an unquoted field's end", "ab\"", ',', "refused: line 1 has a quote inside a field that is not quoted"},
    {"text after the closing quote", "\"a\"b,c", ',', "refused: line 1 has text after a quoted field's closing quote"},
    {"text after blanks after the closing quote", "\"a\" b", ',',
     "refused: line 1 has text after a quoted field's closing quote"},
    // The line is where the fault stands, after the lines a quoted field spans.
    {"text after a closing quote lines on", "x\r\n\"a\r\nb\r\nc\"d", ',',
     "refused: line 4 has text after a quoted field's closing quote"},
    {"quote after a field spanning lines", "\"a\nb\",c\"", ',',
     "refused: line 2 has a quote inside a field that is not quoted"},
    {"another separator's quoting", "\"a\";\"b\"", ',',
     "refused: line 1 has text after a quoted field's closing quote"},
};

class CsvRecordsRead : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvRecordsRead, AsBanksWriteThem) {
  const CsvCase& c = GetParam();
  EXPECT_EQ(recordsOf(c.text, c.separator), c.records) << c.text;
}

std::string nameOf(const testing::TestParamInfo<CsvCase>& info) {
  std::string name;
  for (const char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Read, CsvRecordsRead, testing::ValuesIn(readCases), nameOf);
INSTANTIATE_TEST_SUITE_P(Refused, CsvRecordsRead, testing::ValuesIn(refusedCases), nameOf);

TEST(CsvRecords, NoQuoteNorLineEndSeparates) {
  for (const char separator : {'"', '\r', '\n'})
    EXPECT_EQ(recordsOf("a", separator), "refused: a quote or a line end cannot separate fields") << separator;
}

// A statement of many rows, each with a quoted line break, keeps every row
// and every line: nothing in the reading depends on the rows before.
TEST(CsvRecords, ALongStatementKeepsEveryRowAndLine) {
  std::string text = "Date,Description,Amount\r\n";
  constexpr int rows = 20000;
  for (int row = 0; row < rows; ++row)
    text += "2026-01-02,\"Shop " + std::to_string(row) + "\r\nBranch, \"\"A\"\"\",-1.50\r\n";
  const auto records = csvRecords(text, ',');
  ASSERT_TRUE(records.done()) << records.failure();
  ASSERT_EQ(records.value().size(), std::size_t{rows + 1});
  const CsvRecord& last = records.value().back();
  EXPECT_EQ(last.line, std::size_t{2 + 2 * (rows - 1)});
  EXPECT_EQ(last.fields, (std::vector<std::string>{"2026-01-02", "Shop 19999\nBranch, \"A\"", "-1.50"}));
}

}  // namespace
