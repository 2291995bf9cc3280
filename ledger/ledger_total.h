#pragma once

#include "ledger/exact_decimal.h"
#include "ledger/transaction_record.h"

// The total of a ledger as its views show it: the exact sum of its amounts
// at the six significant digits that each row shows and the files write.

// Adds an amount as its row shows it and the files write it, at six
// significant digits: most as whole hundredths, the rest from their text.
void addShownAmount(ExactSum& sum, float amount);

// The exact sum of the amounts as the rows show them: the one total that the
// views and listings show and that the balancing goes by. Every amount read
// or typed is finite (parseWholeAmount), so the total is always a number,
// and it never overflows. With `keep`, of the transactions it keeps.
template <typename Keep>
ExactDecimal ledgerTotal(const Ledger& ledger, Keep keep) {
  ExactSum total;
  for (const TransactionRecord& record : ledger) {
    if (keep(record)) addShownAmount(total, record.amount);
  }
  return total.value();
}
ExactDecimal ledgerTotal(const Ledger& ledger);
