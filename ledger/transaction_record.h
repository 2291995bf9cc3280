#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ledger/word.h"

// One line of a ledger file: number, date, type, who-code and signed amount.
struct TransactionRecord {
  std::int32_t number = 0;
  Word<8> date;  // MM/DD/YY
  Word<9> type;
  Word<4> who;  // "t" account holder, "w" wife, "A" automatic postings
  float amount = 0;

  friend bool operator==(const TransactionRecord&, const TransactionRecord&) = default;
};

// The closing line that ends a whole ledger file: the first record numbered 0.
inline constexpr std::string_view ledgerEndMarker = "0 00/00/00 none n 0  \n";

// The transactions of one ledger file in file order, without the end marker.
// Its size is the number of transactions; the table grows as needed.
using Ledger = std::vector<TransactionRecord>;
