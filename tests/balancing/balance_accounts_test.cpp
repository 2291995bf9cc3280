#include "balancing/balance_accounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "ledger/amount_format.h"
#include "ledger/exact_decimal.h"

namespace {

constexpr std::int32_t largestTransfer = 2147480000;

Transfer toSavings(std::int32_t amount) { return Transfer{true, amount}; }
Transfer fromSavings(std::int32_t amount) { return Transfer{false, amount}; }

ExactDecimal exact(const std::string& text) { return ExactDecimal::fromText(text); }
ExactDecimal exact(std::int64_t whole) { return ExactDecimal::fromUnits(whole, 0); }

ExactDecimal sum(ExactDecimal a, const ExactDecimal& b) {
  a += b;
  return a;
}

TEST(TransferNeeded, MovesTheSmallestWholeHundredsIntoTheRange) {
  const struct {
    std::string total;
    std::optional<Transfer> transfer;
  } cases[] = {
      {"3150", toSavings(200)},           {"3000.01", toSavings(100)},
      {"3000.000000001", toSavings(100)}, {"3100.5", toSavings(200)},
      {"3100", toSavings(100)},           {"1999.5", fromSavings(100)},
      {"1999.9998", fromSavings(100)},    {"1999.99999999999", fromSavings(100)},
      {"1250", fromSavings(800)},         {"-150", fromSavings(2200)},
      {"-200.01", fromSavings(2300)},     {"0", fromSavings(2000)},
      {"-0", fromSavings(2000)},          {"1e-45", fromSavings(2000)},
      {"1900", fromSavings(100)},         {"2000", std::nullopt},
      {"2000.00", std::nullopt},          {"3000", std::nullopt},
      {"3000.00", std::nullopt},          {"2500", std::nullopt},
      {"2000.5", std::nullopt},           {"2999.99", std::nullopt},
      {"2911.58", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    EXPECT_EQ(transferNeeded(exact(c.total)), c.transfer);
    EXPECT_FALSE(beyondTransfers(exact(c.total)));
  }
}

// The rule itself, in exact arithmetic, on random totals of cents and of
// finer fractions: a whole number of hundreds that brings the total into
// the range, and one hundred less would not.
TEST(TransferNeeded, MovesWhatTheRuleGivesForRandomTotals) {
  std::mt19937_64 random(20070115);
  std::uniform_int_distribution<std::int64_t> cents(-1'000'000'00, 1'000'000'00);
  std::uniform_int_distribution<std::int64_t> nearLimits(-300, 300);
  std::uniform_int_distribution<std::int64_t> billionths(-5'000'000'000'000, 10'000'000'000'000);
  for (int i = 0; i < 30000; ++i) {
    const ExactDecimal total = i % 3 == 0   ? ExactDecimal::fromUnits(cents(random), 2)
                               : i % 3 == 1 ? ExactDecimal::fromUnits((i % 2 ? 200000 : 300000) + nearLimits(random), 2)
                                            : ExactDecimal::fromUnits(billionths(random), 9);
    SCOPED_TRACE(total.text());
    const auto transfer = transferNeeded(total);
    if (compare(total, exact(2000)) >= 0 && compare(total, exact(3000)) <= 0) {
      ASSERT_FALSE(transfer.has_value());
      continue;
    }
    ASSERT_TRUE(transfer.has_value());
    ASSERT_EQ(transfer->amount % 100, 0);
    ASSERT_GT(transfer->amount, 0);
    const std::int64_t sign = transfer->toSavings ? -1 : 1;
    ASSERT_EQ(transfer->toSavings, compare(total, exact(3000)) > 0);
    const ExactDecimal after = sum(total, exact(sign * transfer->amount));
    const ExactDecimal oneLess = sum(total, exact(sign * (transfer->amount - 100)));
    if (transfer->toSavings) {
      ASSERT_LE(compare(after, exact(3000)), 0);
      ASSERT_GT(compare(oneLess, exact(3000)), 0);
    } else {
      ASSERT_GE(compare(after, exact(2000)), 0);
      ASSERT_LT(compare(oneLess, exact(2000)), 0);
    }
  }
}

// Up to 2^31 the transfer is reckoned, at most 2147480000; a total of 2^31
// or more in magnitude is beyond what a transfer can bring back, and moves
// nothing.
TEST(TransferNeeded, HugeTotalsMoveAtMost2147480000AndTotalsBeyondMoveNothing) {
  const struct {
    std::string total;
    std::optional<Transfer> transfer;
  } cases[] = {
      {"67108864", toSavings(67105900)},
      {"-67108864", fromSavings(67110900)},
      {"99999999", toSavings(99997000)},
      {"1e9", toSavings(999997000)},
      // Six significant digits of 1000002000, 1999997000, 2000002000 and 2147480700.
      {"-1e9", fromSavings(1000000000)},
      {"2e9", toSavings(1999990000)},
      {"-2e9", fromSavings(2000000000)},
      {"2147483647.99", toSavings(largestTransfer)},
      {"-2147483647.99", fromSavings(largestTransfer)},
      {"2147483648", std::nullopt},
      {"-2147483648", std::nullopt},
      {"3e9", std::nullopt},
      {"-1e38", std::nullopt},
      {"3e38", std::nullopt},
      {"1e48", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    EXPECT_EQ(transferNeeded(exact(c.total)), c.transfer);
    EXPECT_EQ(beyondTransfers(exact(c.total)), !c.transfer.has_value());
  }
}

// The next amount above one that six significant digits can write.
std::int64_t nextWritable(std::int64_t amount) {
  std::int64_t unit = 1;
  while (amount / unit > 999999) unit *= 10;
  return amount + unit;
}

// Beyond 1e8 the transfer is the smallest whole number of hundreds that
// reaches the range (at most 2147483600), cut to the largest amount at or
// below it that the files record exactly: the message and both files name
// the same amount.
TEST(TransferNeeded, HugeTotalsMoveTheLargestRecordableAmountUpToTheOneThatReachesTheRange) {
  std::mt19937_64 random(19991231);
  std::uniform_int_distribution<std::int64_t> wholes(-2147483647, 2147483647);
  for (int checked = 0; checked < 100000; ++checked) {
    const std::int64_t total = wholes(random);
    if (total > -100'000'000 && total < 100'000'000) continue;
    SCOPED_TRACE(total);
    const auto transfer = transferNeeded(exact(total));
    ASSERT_TRUE(transfer.has_value());
    ASSERT_EQ(transfer->toSavings, total > 0);
    ASSERT_EQ(transfer->amount % 100, 0);
    ASSERT_EQ(formatAmount(static_cast<float>(transfer->amount)),
              ExactDecimal::fromUnits(transfer->amount, 0).amountText());
    ASSERT_EQ(std::stod(formatAmount(static_cast<float>(transfer->amount))), transfer->amount);
    ASSERT_LE(transfer->amount, largestTransfer);
    const std::int64_t excess = total > 0 ? total - 3000 : 2000 - total;
    const std::int64_t reaching = std::min<std::int64_t>((excess + 99) / 100 * 100, 2147483600);
    ASSERT_LE(transfer->amount, reaching);
    ASSERT_GT(nextWritable(transfer->amount), reaching);
  }
}

}  // namespace
