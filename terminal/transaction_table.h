#pragma once

#include <cstddef>
#include <ostream>

#include "ledger/amount_format.h"
#include "ledger/exact_decimal.h"
#include "ledger/ledger_total.h"
#include "ledger/line_pieces.h"
#include "ledger/transaction_record.h"
#include "text/charset.h"

// The five left-aligned columns every account screen shows: Num 5, Date 10,
// Type 15, Who 4, Amount 10. A longer value is written in full and pushes
// the rest of the line right. The words from the file are shown with their
// control characters escaped and padded by the columns they take on a
// terminal (text/shown_text.h): a row of printable ASCII is byte for byte
// what it always was, and any other is shown as a terminal of the charset
// reads it.
void printTableHeader(std::ostream& out);

// Room a buffer needs from the start of a row for writeTableRow.
inline constexpr std::size_t tableRowRoom = 112;
// One transaction's row written at `out`, which has tableRowRoom characters
// of room; returns the end of the row.
char* writeTableRow(char* out, const TransactionRecord& record, Charset charset);
// The same, keeping the amount's short text in `amountText` (0 when it is
// longer), for a rewrite of the same ledger that follows.
char* writeTableRow(char* out, const TransactionRecord& record, ShortAmountText& amountText, Charset charset);

// The separator, the header and the separator again, above the rows.
void printTableTop(std::ostream& out);

// The rows of the transactions `keep` keeps, gathered into pieces, so that a
// long ledger is written in few large writes without ever holding the whole
// table. `writeRow(line, i)` writes the i-th transaction's row at `line` and
// returns its end. Returns the total of the rows written, summed from the
// amounts as the rows show them.
template <typename Keep, typename WriteRow>
ExactDecimal printTableRows(std::ostream& out, const Ledger& ledger, Keep keep, WriteRow writeRow) {
  LinePieces rows(tableRowRoom, [&out](std::string_view piece) { out << piece; });
  ExactSum total;
  for (std::size_t i = 0; i < ledger.size(); ++i) {
    if (!keep(ledger[i])) continue;
    rows.done(writeRow(rows.line(), i));
    addShownAmount(total, ledger[i].amount);
  }
  rows.flush();
  return total.value();
}

// The rows of the transactions it keeps, for a terminal of the charset.
template <typename Keep>
ExactDecimal printTableRows(std::ostream& out, Charset charset, const Ledger& ledger, Keep keep) {
  return printTableRows(out, ledger, keep,
                        [&](char* line, std::size_t i) { return writeTableRow(line, ledger[i], charset); });
}
