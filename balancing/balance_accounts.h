#pragma once

#include <cstdint>
#include <optional>

#include "files/step_result.h"
#include "host/host.h"
#include "ledger/exact_decimal.h"
#include "ledger/shown_ledger.h"
#include "terminal/console.h"

// A move of whole hundreds between the current account and savings.
struct Transfer {
  bool toSavings = true;
  std::int32_t amount = 0;

  friend bool operator==(const Transfer&, const Transfer&) = default;
};

// What keeps the current account between 2000 and 3000: the smallest whole
// number of hundreds that brings the exact total to 3000 or below, or to
// 2000 or above; a total of exactly 3000 or 2000 moves nothing. An amount
// of 1e8 or more is cut to the largest amount at or below it that the files'
// six significant digits record exactly, at most 2147480000: a later view
// moves the rest. A total beyond transfers moves nothing.
std::optional<Transfer> transferNeeded(const ExactDecimal& total);

// Whether no transfer can bring the total back between 2000 and 3000: it is
// 2147483648 or more in magnitude, beyond the largest transfer, so moving
// the most each view would go on for ever.
bool beyondTransfers(const ExactDecimal& total);

// Called after the current-account view has shown the current ledger and
// its total: posts the transfer, if one is needed, and says so; for a total
// beyond transfers, says why nothing moves.
void balanceAccounts(Console& console, Host& host, const ShownLedger& current, const ExactDecimal& total);

// Post one transfer as a "Trans" line in each ledger, with opposite signs.
// Savings are read only now, when a transfer is due. Both new files are
// prepared before either replaces its old one, and nothing is posted unless
// both ledgers are sound.
ChangeResult postTransferToSavings(Host& host, const ShownLedger& current, std::int32_t amount);
ChangeResult postTransferFromSavings(Host& host, const ShownLedger& current, std::int32_t amount);
