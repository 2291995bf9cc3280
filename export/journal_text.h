#pragma once

#include <string_view>

#include "export/household_books.h"
#include "export/output_pieces.h"

// The books as a journal that hledger and Ledger read unchanged: the
// transactions of current.txt in file order, each transfer with its
// partner, then the rest of savings.txt. Each amount is followed by
// `commodity` when it is not empty (already quoted as the tools need it).
void writeJournal(const HouseholdBooks& books, std::string_view commodity, OutputPieces& out);
