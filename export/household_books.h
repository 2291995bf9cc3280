#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/disk.h"
#include "files/file_problem.h"
#include "ledger/exact_decimal.h"
#include "ledger/word.h"

// What a transaction is booked against, beside its own asset account. As
// wide as the type's index beside it in a BookEntry, so that the two share
// their four bytes with every compiler's layout of bit-fields (MinGW's too).
enum class Counter : std::uint32_t {
  type,         // its type's account, under expenses: or income:
  opening,      // equity:opening balances: the type Opening, in any case
  transfer,     // the other asset account: a Trans line in current.txt and its partner in savings.txt
  partnerHalf,  // the savings.txt half of a transfer, booked with its partner
  unpaired,     // equity:unpaired transfers: a Trans line without a partner
  undated,      // nothing: its date is not a calendar date
};

// One transaction of a ledger, its amount already in plain decimal notation.
// A million of them take 32 MB, less than the file they were read from.
struct BookEntry {
  std::int32_t number = 0;
  std::uint32_t type : 29 = 0;  // its index in HouseholdBooks::types
  Counter counter : 3 = Counter::type;
  std::uint32_t partner = 0;   // for a transfer: its partner's index in the savings ledger
  std::uint32_t amountAt = 0;  // where its amount starts in HouseholdBooks::amounts
  std::uint16_t amountSize = 0;
  Word<8> date;
  Word<4> who;
};
static_assert(sizeof(BookEntry) <= 32);

struct TypeAccount {
  std::string type;  // the type's own bytes
  std::string word;  // the type as the journal writes it (journalWord)
  ExactSum balance;  // of the transactions booked against the type's account
  // Under expenses: when its transactions take money out on balance.
  bool moneyOut = false;
};

inline constexpr std::string_view openingAccount = "equity:opening balances";
inline constexpr std::string_view unpairedAccount = "equity:unpaired transfers";
inline constexpr std::string_view beancountOpeningAccount = "Equity:Opening-Balances";
inline constexpr std::string_view beancountUnpairedAccount = "Equity:Unpaired-Transfers";

// Both ledgers of the household as books: each transaction, what it is
// booked against, and the types' accounts.
struct HouseholdBooks {
  std::vector<BookEntry> current;
  std::vector<BookEntry> savings;
  std::vector<TypeAccount> types;
  std::string amounts;
  std::int64_t unpairedHalves = 0;
  std::int64_t undated = 0;

  std::string_view amountOf(const BookEntry& entry) const {
    return {amounts.data() + entry.amountAt, entry.amountSize};
  }
};

struct [[nodiscard]] BooksRead {
  HouseholdBooks books;
  // Set when either ledger could not be read or is damaged: the books are
  // then not whole and must not be used.
  std::optional<FileProblem> problem;
};

// Reads both ledgers, each whole and closed before the other is opened, and
// books them. Transfers are paired in file order: each Trans line of
// current.txt with the first Trans line of savings.txt not yet paired that
// has the same date and the opposite amount. A missing ledger has no
// transactions.
BooksRead readHouseholdBooks(Disk& disk, const std::string& currentPath, const std::string& savingsPath);

// An amount text the ledger reader accepts as the books write it: plain
// decimal notation with at least two decimals and every further one the value
// needs, so that every tool's balances show the cents (2500 is 2500.00,
// -45.5 is -45.50, 1e-005 is 0.00001), as ExactDecimal::text writes a value.
void appendAmountWithCents(std::string& out, std::string_view amountText);

// The amount with the opposite sign, in the same notation.
std::string oppositeAmount(std::string_view amount);
void appendOppositeAmount(std::string& out, std::string_view amount);
