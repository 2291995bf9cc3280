// Long ledgers are read and written piece by piece; these tests cross the
// piece boundaries and check that nothing differs from handling the whole
// text at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ledger/data_files.h"
#include "ledger/token_scanner.h"
#include "ledger/transaction_ledger.h"
#include "support/program_runner.h"

namespace {

// Lines of the usual layout mixed with every kind of separator, records
// split over lines and words of many lengths, so that words and records
// cross the boundaries between pieces at many places.
std::string mixedLedgerText(int records) {
  const char* separators[] = {" ", "  ", "\t", "\n", "\r\n", " \n ", "\v", "\f"};
  std::string text;
  for (int i = 1; i <= records; ++i) {
    const std::string number = std::to_string(i);
    const std::string type = std::string(1 + i % 9, 'a' + static_cast<char>(i % 26));
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about a
    // literal added to a temporary string.
    std::string amount = i % 3 == 0 ? "-" : "";
    amount += std::to_string(i % 5000);
    if (i % 4 == 0) amount += ".25";
    if (i % 7 == 0) {
      const char* s = separators[i % 8];
      text += number + s + "01/02/07" + s + type + s + "t" + s + amount + "\n";
    } else {
      text += number + " 01/02/07 " + type + " w " + amount + "\n";
    }
  }
  return text;
}

struct ScannedWord {
  std::string text;
  int line;
  friend bool operator==(const ScannedWord&, const ScannedWord&) = default;
};

std::vector<ScannedWord> allWords(TokenScanner& scanner) {
  std::vector<ScannedWord> words;
  while (const auto token = scanner.next()) words.push_back({std::string(token->text), token->line});
  return words;
}

TEST(LongLedger, StreamScannerFindsTheSameWordsAndLinesAsTheWholeText) {
  // A word longer than a whole piece, and the text's last word without a
  // separator after it.
  const std::string text = mixedLedgerText(30000) + std::string(300 * 1024, 'x') + " \n\n tail";
  TokenScanner whole(text);
  std::istringstream stream(text);
  TokenScanner pieces(stream);
  const std::vector<ScannedWord> expected = allWords(whole);
  const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
  ASSERT_EQ(expected.back(), (ScannedWord{"tail", static_cast<int>(lines)}));
  EXPECT_TRUE(allWords(pieces) == expected);
}

TEST(LongLedger, LoadingAFileGivesWhatParsingItsTextGives) {
  Disk disk = accountsDisk();
  const std::string sound = mixedLedgerText(40000) + std::string(ledgerEndMarker);
  // Damage far beyond the first piece: the line must still be right.
  const std::string damaged = mixedLedgerText(40000) + "40001 01/02/07 Food t 12abc\n" + std::string(ledgerEndMarker);
  TempFolder folder;
  for (const std::string* text : {&sound, &damaged}) {
    folder.write("current.txt", *text);
    const std::string path = (folder.path() / "current.txt").string();
    const LedgerLoad loaded = loadLedger(disk, path);
    const LedgerLoad parsed = parseLedger(*text, path);
    ASSERT_EQ(loaded.records.size(), 40000u);
    EXPECT_TRUE(loaded.records == parsed.records);
    ASSERT_EQ(loaded.problem.has_value(), text == &damaged);
    ASSERT_EQ(parsed.problem.has_value(), text == &damaged);
    if (loaded.problem) {
      EXPECT_EQ(loaded.problem->describe(), parsed.problem->describe());
    }
  }
  const LedgerLoad damage = parseLedger(damaged, "current.txt");
  ASSERT_TRUE(damage.problem.has_value());
  const auto damageLine = 1 + std::count(damaged.begin(), damaged.begin() + damaged.find("\n40001 ") + 1, '\n');
  EXPECT_EQ(damage.problem->describe(),
            "current.txt is damaged at line " + std::to_string(damageLine) + ": the amount \"12abc\" is not a number");
}

TEST(LongLedger, SavingWritesTheSameBytesAsTheWholeText) {
  Disk disk = accountsDisk();
  const LedgerLoad load = parseLedger(mixedLedgerText(20000) + std::string(ledgerEndMarker), "current.txt");
  ASSERT_FALSE(load.problem.has_value());
  const TransactionRecord added{20001, *Word<8>::from("03/05/07"), *Word<9>::from("Trans"), *Word<4>::from("A"), -300};
  TempFolder folder;
  folder.write("current.txt", "old");
  ASSERT_FALSE(saveLedger(disk, (folder.path() / "current.txt").string(), load.records, std::span(&added, 1)).failed());
  const std::string written = withoutProgramLineEnds(folder.read("current.txt"));
  EXPECT_TRUE(written == ledgerText(load.records, std::span(&added, 1)));  // not printed: 20,002 lines
  EXPECT_TRUE(written.ends_with("\n20001 03/05/07 Trans A -300\n0 00/00/00 none n 0  \n"));
  EXPECT_EQ(folder.listing(), "accounts.history\ncurrent.txt\n");
}

}  // namespace
