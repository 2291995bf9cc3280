#pragma once

#include <span>
#include <utility>
#include <vector>

#include "ledger/amount_format.h"
#include "ledger/transaction_record.h"

// A ledger as a view showed it: its transactions and, for each, the short
// text its row gave the amount, so that the rewrite after a transfer copies
// the texts instead of formatting every amount again. A text is 0 until a
// row makes it, and for an amount longer than eight characters; the rewrite
// formats those itself.
class ShownLedger {
 public:
  explicit ShownLedger(Ledger records) : records_(std::move(records)), amountTexts_(records_.size()) {}

  const Ledger& records() const { return records_; }
  std::span<ShortAmountText> amountTexts() { return amountTexts_; }
  std::span<const ShortAmountText> amountTexts() const { return amountTexts_; }

 private:
  Ledger records_;
  std::vector<ShortAmountText> amountTexts_;  // one for each transaction
};
