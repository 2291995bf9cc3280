/*
 * Checks monthlyPostings in memory, with no files or clock: it takes a ledger, a standing-order
 * list, a month count and a date, and returns just the new transactions, which each test compares
 * whole with an expected ledger.
 */
#include "monthly/monthly_posting.h"

#include <gtest/gtest.h>

namespace {

// The texts must fit their 8, 9 and 4 byte words, because the results of from are dereferenced
// unchecked.
TransactionRecord transaction(std::int32_t number, const char* date, const char* type, const char* who, float amount) {
  return TransactionRecord{number, *Word<8>::from(date), *Word<9>::from(type), *Word<4>::from(who), amount};
}

// Here who is a single char, while a transaction holds it as a word, so expected postings spell
// 'A' as "A".
MonthlyRecord monthly(std::int32_t number, const char* type, char who, float amount) {
  return MonthlyRecord{number, *Word<9>::from(type), who, amount};
}

const Ledger kThreeTransactions = {
    transaction(1, "01/15/07", "Trans", "A", -300),
    transaction(2, "02/01/07", "food", "t", -45.5f),
    transaction(3, "02/03/07", "pay", "w", 2500),
};

const MonthlyList kTwoStandingOrders = {monthly(1, "STO", 'A', -450), monthly(2, "STO", 'A', -35.5f)};

TEST(MonthlyPostings, PostsTheWholeListMonthByMonthNumberedOnFromTheLedger) {
  // The ledger ends at 3, so the first month takes 4 and 5, the second 6 and 7, all with the same
  // date.
  const Ledger expected = {
      transaction(4, "03/05/07", "STO", "A", -450),
      transaction(5, "03/05/07", "STO", "A", -35.5f),
      transaction(6, "03/05/07", "STO", "A", -450),
      transaction(7, "03/05/07", "STO", "A", -35.5f),
  };
  EXPECT_EQ(monthlyPostings(kThreeTransactions, kTwoStandingOrders, 2, "03/05/07"), expected);
}

TEST(MonthlyPostings, AnEmptyListPostsNothing) {
  EXPECT_TRUE(monthlyPostings(kThreeTransactions, {}, 3, "03/05/07").empty());
}

TEST(MonthlyPostings, AnEmptyLedgerStartsAtNumberOne) {
  const Ledger expected = {transaction(1, "12/15/26", "STO", "A", -450)};
  EXPECT_EQ(monthlyPostings({}, {monthly(1, "STO", 'A', -450)}, 1, "12/15/26"), expected);
}

TEST(MonthlyPostings, CopiesTypeAndWhoAsTheyAreAndIgnoresTheListNumbers) {
  // List numbers 7 and 3 are out of order, yet the postings become 4 and 5 in list order.
  const MonthlyList handEdited = {monthly(7, "rent", 't', -800), monthly(3, "allowance", 'w', 120.25f)};
  const Ledger expected = {
      transaction(4, "03/05/07", "rent", "t", -800),
      transaction(5, "03/05/07", "allowance", "w", 120.25f),
  };
  EXPECT_EQ(monthlyPostings(kThreeTransactions, handEdited, 1, "03/05/07"), expected);
}

}  // namespace
