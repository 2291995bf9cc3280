/*
 * Adds up amounts as shown, in whole billionths where hundredths suffice and otherwise from the
 * written text.
 */
#include "ledger/ledger_total.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ledger/amount_format.h"

void addShownAmount(ExactSum& sum, float amount) {
  // For example, 12.34 is 1234 hundredths, added as 12,340,000,000 billionths.
  constexpr std::int64_t billionthsInAHundredth = 10'000'000;
  if (std::int64_t hundredths = 0; shownHundredths(amount, hundredths)) {
    sum.addBillionths(hundredths * billionthsInAHundredth);
    return;
  }
  // writeAmount returns the end of its text, which gives the length.
  char written[longestAmountText];
  sum.add(std::string_view(written, static_cast<std::size_t>(writeAmount(written, amount) - written)));
}

ExactDecimal ledgerTotal(const Ledger& ledger) {
  return ledgerTotal(ledger, [](const TransactionRecord&) { return true; });
}
