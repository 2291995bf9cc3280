/*
 * Checks that a ledger rewritten from the amount texts kept while its rows were shown is the same,
 * byte for byte, as one formatted anew. The rewrite is compared twice, before and after the rows
 * are written, with one added record each time.
 */
#include <gtest/gtest.h>

#include <string>

#include "ledger/transaction_ledger.h"
#include "terminal/transaction_table.h"

namespace {

TransactionRecord record(std::int32_t number, float amount) {
  return TransactionRecord{number, *Word<8>::from("01/15/07"), *Word<9>::from("food"), *Word<4>::from("t"), amount};
}

// Joins the pieces in the order they are handed over, so they compare as one text.
std::string written(const TextPieces& pieces) {
  std::string text;
  pieces([&text](std::string_view piece) { text += piece; });
  return text;
}

// Amounts whose text fits the eight kept characters and amounts longer than
// that, which the rewrite formats itself.
const Ledger kLedger{record(1, -300),      record(2, 12.5f),        record(3, -1234.57f), record(4, 12345678),
                     record(5, -0.00001f), record(6, 1.23457e+38f), record(7, 0),         record(8, -99999.9f)};

TEST(ShownLedger, ARewriteFromTheRowsTextsIsTheLedgerFormattedAnew) {
  const TransactionRecord added = record(9, -200);
  const std::string expected = ledgerText(kLedger, std::span(&added, 1));

  ShownLedger shown(kLedger);
  EXPECT_EQ(written(ledgerTextPieces(shown, std::span(&added, 1))), expected) << "before any row is written";

  // The row itself is thrown away; the loop is there for the amount texts passed along with each
  // record.
  for (std::size_t i = 0; i < kLedger.size(); ++i) {
    char row[tableRowRoom];
    writeTableRow(row, shown.records()[i], shown.amountTexts()[i], defaultCharset());
  }
  EXPECT_EQ(written(ledgerTextPieces(shown, std::span(&added, 1))), expected) << "from the rows' texts";
}

}  // namespace
