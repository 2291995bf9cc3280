// The record of imported rows as a file: what the program writes reads back
// the same, with either line end, and anything else is refused with the
// line to blame, never read in part.
#include "ledger/imported_record.h"

#include <gtest/gtest.h>

#include <string>

#include "files/checksum.h"

namespace {

// The fields of a row are parted by tabs, so a key may hold spaces, as both do here, while the
// first has %09 as three ordinary characters and no raw tab.
const ImportedRecord twoRows = {
    {"current row 2027-01-10 -2.50 #1 coffee%09bar", "current.txt", "2 01/10/27 food t -2.5"},
    {"savings code 4711", "savings.txt", "1 01/31/27 Interest A 12.34"},
};

// The text with the checksum line its lines call for.
std::string checked(const std::string& lines) { return lines + "checksum " + checksumText(checksumOf(lines)) + "\n"; }

TEST(ImportedRecord, ReadsBackAsWrittenWithEitherLineEnd) {
  const std::string text = importedRecordText(twoRows);
  // The checksum covers the heading and both rows with their line feeds, everything before its own
  // line.
  EXPECT_EQ(text, checked("accounts imported rows, version 1\n"
                          "current row 2027-01-10 -2.50 #1 coffee%09bar\tcurrent.txt\t2 01/10/27 food t -2.5\n"
                          "savings code 4711\tsavings.txt\t1 01/31/27 Interest A 12.34\n"));
  // Only the line ends are swapped here; the checksum stays the one taken over plain line feeds,
  // so the parser must reach the same sum for both forms.
  std::string windows;
  for (const char c : text) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& bytes : {text, windows}) {
    const auto read = parseImportedRecord(bytes, "accounts.imported");
    ASSERT_TRUE(read.done()) << read.problem().describe();
    ASSERT_EQ(read.value().size(), 2u);
    EXPECT_EQ(read.value()[0].key, twoRows[0].key);
    EXPECT_EQ(read.value()[1].ledger, "savings.txt");
    EXPECT_EQ(read.value()[1].line, twoRows[1].line);
  }
  const auto empty = parseImportedRecord(importedRecordText({}), "accounts.imported");
  ASSERT_TRUE(empty.done());
  EXPECT_TRUE(empty.value().empty());
}

TEST(ImportedRecord, RefusesWhatTheProgramDidNotWriteNamingTheLine) {
  const std::string heading = "accounts imported rows, version 1\n";
  const std::string whole = importedRecordText(twoRows);
  const struct {
    const char* name;
    std::string text;
    int line;
  } cases[] = {
      {"empty", "", 1},
      {"another version", checked("accounts imported rows, version 2\n"), 1},
      {"no checksum line", heading + "savings code 4711\tsavings.txt\t1 01/31/27 Interest A 12.34\n", 2},
      {"cut inside the checksum", whole.substr(0, whole.size() - 5), 4},
      {"a line changed",
       heading + "savings code 4712\tsavings.txt\t1 01/31/27 Interest A 12.34\nchecksum " +
           checksumText(checksumOf(heading + "savings code 4711\tsavings.txt\t1 01/31/27 Interest "
                                             "A 12.34\n")) +
           "\n",
       3},
      {"a ledger of another name", checked(heading + "current code 1\tcash.txt\t1 01/31/27 x t 1\n"), 2},
      {"no line after the ledger", checked(heading + "current code 1\tcurrent.txt\t\n"), 2},
      {"a tab too many", checked(heading + "current code\t1\tcurrent.txt\t1 01/31/27 x t 1\n"), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = parseImportedRecord(c.text, "accounts.imported");
    ASSERT_TRUE(read.failed());
    EXPECT_EQ(read.problem().path, "accounts.imported");
    EXPECT_EQ(read.problem().line, c.line) << read.problem().describe();
  }
}

}  // namespace
