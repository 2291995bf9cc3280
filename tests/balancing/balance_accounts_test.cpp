#include "balancing/balance_accounts.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ledger/amount_format.h"

namespace {

constexpr std::int32_t largestTransfer = 2147480000;

Transfer toSavings(std::int32_t amount) { return Transfer{true, amount}; }
Transfer fromSavings(std::int32_t amount) { return Transfer{false, amount}; }

// The balancing check as the program's design describes it, step by step in
// single precision: first down to 3000, then, with the total as that left
// it, up to 2000. Each loop that runs posts the amount counted so far.
std::vector<Transfer> steppedTransfers(float total) {
  const float upper = 3000, lower = 2000, step = 100;
  std::int32_t amount = 0;
  std::vector<Transfer> posted;
  if (total > upper) {
    do {
      total = total - step;
      amount = amount + 100;
    } while (total > upper);
    posted.push_back(toSavings(amount));
  }
  if (total < lower) {
    do {
      total = total + step;
      amount = amount + 100;
    } while (total < lower);
    posted.push_back(fromSavings(amount));
  }
  return posted;
}

void expectSameAsStepping(float total) {
  const std::vector<Transfer> stepped = steppedTransfers(total);
  ASSERT_LE(stepped.size(), 1u) << total;
  const auto expected = stepped.empty() ? std::nullopt : std::optional(stepped.front());
  const auto actual = transferNeeded(total);
  EXPECT_EQ(actual.has_value(), expected.has_value()) << std::hexfloat << total;
  if (actual && expected) {
    EXPECT_EQ(actual->toSavings, expected->toSavings) << std::hexfloat << total;
    EXPECT_EQ(actual->amount, expected->amount) << std::hexfloat << total;
  }
}

TEST(TransferNeeded, MovesTheSmallestWholeHundredsIntoTheRange) {
  const struct {
    float total;
    std::optional<Transfer> transfer;
  } cases[] = {
      {3150, toSavings(200)},        {3000.01f, toSavings(100)},     {3100.5f, toSavings(200)},
      {3100, toSavings(100)},        {1999.5f, fromSavings(100)},    {1250, fromSavings(800)},
      {-150, fromSavings(2200)},     {0, fromSavings(2000)},         {-0.0f, fromSavings(2000)},
      {1900, fromSavings(100)},      {2000, std::nullopt},           {3000, std::nullopt},
      {2500, std::nullopt},          {2000.5f, std::nullopt},        {2999.99f, std::nullopt},
      {std::nanf(""), std::nullopt}, {-std::nanf(""), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    EXPECT_EQ(transferNeeded(c.total), c.transfer);
  }
}

TEST(TransferNeeded, MovesWhatSteppingBy100MovesForEveryTotalBelow67108864) {
  const float exactLimit = 67108864;
  std::vector<float> totals = {std::nextafter(3000.0f, 4000.0f),
                               std::nextafter(2000.0f, 0.0f),
                               std::nextafter(exactLimit, 0.0f),
                               -std::nextafter(exactLimit, 0.0f),
                               std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::denorm_min(),
                               2999.9998f,
                               1999.9999f,
                               -1e-30f};
  std::mt19937 random(20070115);
  // Mostly totals a household meets, which need few steps...
  std::uniform_real_distribution<float> everyday(-20000, 40000);
  for (int i = 0; i < 200000; ++i) totals.push_back(everyday(random));
  std::uniform_real_distribution<float> nearLimits(-2, 2);
  for (int i = 0; i < 20000; ++i) totals.push_back(2000 + nearLimits(random));
  for (int i = 0; i < 20000; ++i) totals.push_back(3000 + nearLimits(random));
  // ...then every magnitude, from the smallest fractions up.
  std::uniform_int_distribution<std::uint32_t> bits;
  while (totals.size() < 250000) {
    const float total = std::bit_cast<float>(bits(random));
    if (std::fabs(total) < 1e6f) totals.push_back(total);
  }
  std::uniform_real_distribution<float> wide(-exactLimit, exactLimit);
  for (int i = 0; i < 300; ++i) totals.push_back(wide(random));

  for (const float total : totals) {
    ASSERT_LT(std::fabs(total), exactLimit);
    expectSameAsStepping(total);
    if (::testing::Test::HasFailure()) return;
  }
}

// Up to 2^31 the transfer is reckoned, at most 2147480000; a total of 2^31
// or more, infinite or not a number is beyond what a transfer can bring
// back, and moves nothing.
TEST(TransferNeeded, HugeTotalsMoveAtMost2147480000AndTotalsBeyondMoveNothing) {
  const float infinity = std::numeric_limits<float>::infinity();
  const struct {
    float total;
    std::optional<Transfer> transfer;
  } cases[] = {
      {67108864, toSavings(67105900)},
      {-67108864, fromSavings(67110900)},
      {1e9f, toSavings(999997000)},
      // Six significant digits of 1000002000, 1999997000, 2000002000 and 2147480700.
      {-1e9f, fromSavings(1000000000)},
      {2e9f, toSavings(1999990000)},
      {-2e9f, fromSavings(2000000000)},
      {2147483520.0f, toSavings(largestTransfer)},  // the largest total below 2^31
      {-2147483520.0f, fromSavings(largestTransfer)},
      {2147483648.0f, std::nullopt},
      {-2147483648.0f, std::nullopt},
      {3e9f, std::nullopt},
      {-1e38f, std::nullopt},
      {std::numeric_limits<float>::max(), std::nullopt},
      {infinity, std::nullopt},
      {-infinity, std::nullopt},
      {std::nanf(""), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    EXPECT_EQ(transferNeeded(c.total), c.transfer);
    EXPECT_EQ(beyondTransfers(c.total), !c.transfer.has_value());
  }
}

// What the files record for an amount: its text, read back.
double recorded(std::int32_t amount) { return std::stod(formatAmount(static_cast<float>(amount))); }

// The next amount above one that six significant digits can write.
std::int64_t nextWritable(std::int32_t amount) {
  std::int64_t unit = 1;
  while (amount / unit > 999999) unit *= 10;
  return amount + unit;
}

// Beyond the exact range the transfer is the smallest whole number of
// hundreds that reaches the range (at most 2147483600), cut to the largest
// amount at or below it that the files record exactly: the message and both
// files name the same amount.
TEST(TransferNeeded, HugeTotalsMoveTheLargestRecordableAmountUpToTheOneThatReachesTheRange) {
  std::mt19937 random(19991231);
  std::uniform_int_distribution<std::uint32_t> bits;
  int checked = 0;
  while (checked < 100000) {
    const float total = std::bit_cast<float>(bits(random));
    if (!(std::fabs(total) >= 67108864)) continue;
    ++checked;
    const auto transfer = transferNeeded(total);
    if (beyondTransfers(total)) {
      ASSERT_FALSE(transfer.has_value()) << total;
      continue;
    }
    ASSERT_TRUE(transfer.has_value()) << total;
    ASSERT_EQ(transfer->toSavings, total > 0) << total;
    ASSERT_EQ(transfer->amount % 100, 0) << total;
    ASSERT_EQ(recorded(transfer->amount), transfer->amount) << total;
    ASSERT_LE(transfer->amount, largestTransfer) << total;
    const double excess = total > 0 ? static_cast<double>(total) - 3000 : 2000 - static_cast<double>(total);
    const double reaching = std::min(std::ceil(excess / 100) * 100, 2147483600.0);
    ASSERT_LE(transfer->amount, reaching) << total;
    ASSERT_GT(nextWritable(transfer->amount), reaching) << total;
  }
}

}  // namespace
