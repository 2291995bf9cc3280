#pragma once

// Builds realistic ledger files for the benchmarks: numbered lines with
// advancing dates, a household's mix of payment types and who-codes, and
// amounts of up to six significant digits written the way the program writes
// them, so that rewriting a generated ledger gives back the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bench {

// A small deterministic generator, so every run and every machine sees the
// same ledgers.
struct SplitMix64 {
  std::uint64_t state;

  std::uint64_t next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // A whole number from low to high, both included.
  std::int64_t between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(high - low + 1));
  }
};

// One kind of transaction: its type, who may make it, and the range of its
// amount in hundredths (negative for money leaving the account).
struct TransactionKind {
  std::string_view type;
  std::string_view who;  // one of these letters is chosen
  std::int64_t lowCents;
  std::int64_t highCents;
  bool wholeHundreds;  // transfers and standing orders move round sums
  int weight;
};

inline constexpr TransactionKind transactionKinds[] = {
    {"Groceries", "twTW", -25000, -350, false, 30},
    {"Fuel", "tT", -12000, -2000, false, 12},
    {"Coffee", "ww", -650, -250, false, 14},
    {"Dining", "tw", -18000, -1500, false, 8},
    {"Clothes", "wW", -40000, -999, false, 5},
    {"Salary", "t", 250000, 420000, false, 4},
    {"Wages", "w", 90000, 160000, false, 3},
    {"Refund", "tw", 99, 99999, false, 2},
    {"Trans", "A", -300000, 300000, true, 6},
    {"STO", "A", -150000, -2500, true, 6},
    {"Rent", "A", -120000, -120000, false, 3},
    {"Insurance", "A", -9050, -4550, false, 3},
    {"Bonus", "T", 100000, 1234560, false, 1},
    {"Car", "t", -9999900, -500000, false, 1},
    {"Interest", "A", 1, 999, false, 2},
};

inline const TransactionKind& pickKind(SplitMix64& random) {
  int totalWeight = 0;
  for (const TransactionKind& kind : transactionKinds) totalWeight += kind.weight;
  auto roll = static_cast<int>(random.between(0, totalWeight - 1));
  for (const TransactionKind& kind : transactionKinds) {
    if (roll < kind.weight) return kind;
    roll -= kind.weight;
  }
  return transactionKinds[0];
}

// Hundredths as the program writes them: no trailing zeros after the point,
// no point when the amount is whole. Every range above stays within six
// significant digits.
inline void appendCents(std::string& out, std::int64_t cents) {
  if (cents < 0) {
    out += '-';
    cents = -cents;
  }
  out += std::to_string(cents / 100);
  const auto fraction = static_cast<int>(cents % 100);
  if (fraction == 0) return;
  out += '.';
  out += static_cast<char>('0' + fraction / 10);
  if (fraction % 10 != 0) out += static_cast<char>('0' + fraction % 10);
}

// Drops the digits beyond the sixth significant one.
inline std::int64_t withSixDigits(std::int64_t cents) {
  std::int64_t unit = 1;
  for (std::int64_t limit = 1000000; cents >= limit || -cents >= limit; limit *= 10) unit *= 10;
  return cents / unit * unit;
}

inline void appendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

// A ledger of `count` transactions and its end marker. Its total is kept out
// of 2000..3000, so that viewing it always posts a balancing transfer.
inline std::string generatedLedgerText(std::size_t count, std::uint64_t seed = 1) {
  SplitMix64 random{seed};
  std::string text;
  text.reserve(count * 34 + 32);
  int month = 1, day = 1, year = 7;
  float total = 0;
  for (std::size_t i = 1; i <= count; ++i) {
    const TransactionKind& kind = pickKind(random);
    std::int64_t cents = random.between(kind.lowCents, kind.highCents);
    if (kind.wholeHundreds) cents = cents / 10000 * 10000;
    if (cents == 0) cents = 10000;
    const float after = total + static_cast<float>(cents) / 100;
    if (i == count && after >= 1900 && after <= 3100) cents += 500000;
    cents = withSixDigits(cents);
    total += static_cast<float>(cents) / 100;

    if (random.between(0, 3) == 0 && ++day > 28) {
      day = 1;
      if (++month > 12) {
        month = 1;
        year = (year + 1) % 100;
      }
    }
    text += std::to_string(i);
    text += ' ';
    appendTwoDigits(text, month);
    text += '/';
    appendTwoDigits(text, day);
    text += '/';
    appendTwoDigits(text, year);
    text += ' ';
    text += kind.type;
    text += ' ';
    text += kind.who[static_cast<std::size_t>(random.between(0, static_cast<std::int64_t>(kind.who.size()) - 1))];
    text += ' ';
    appendCents(text, cents);
    text += '\n';
  }
  text += "0 00/00/00 none n 0  \n";
  return text;
}

// A type of its own for each number: "k" and the number in base 36, at most
// nine bytes.
inline std::string numberedType(std::size_t number) {
  std::string type = "k";
  do {
    type += "0123456789abcdefghijklmnopqrstuvwxyz"[number % 36];
    number /= 36;
  } while (number > 0);
  return type;
}

// A ledger of `count` transactions of `types` distinct types, as a household
// that names nearly every payment differently would keep: the types in turn,
// the dates spread evenly over eight years, and its end marker.
inline std::string generatedManyTypesLedgerText(std::size_t count, std::size_t types, std::uint64_t seed = 1) {
  SplitMix64 random{seed};
  constexpr std::size_t months = 8 * 12;
  std::string text;
  text.reserve(count * 36 + 32);
  for (std::size_t i = 1; i <= count; ++i) {
    const std::size_t month = (i - 1) * months / count;
    text += std::to_string(i);
    text += ' ';
    appendTwoDigits(text, static_cast<int>(month % 12 + 1));
    text += '/';
    appendTwoDigits(text, static_cast<int>(random.between(1, 28)));
    text += '/';
    appendTwoDigits(text, static_cast<int>(19 + month / 12));
    text += ' ';
    text += numberedType((i - 1) % types);
    text += random.between(0, 1) == 0 ? " t " : " w ";
    appendCents(text, withSixDigits(random.between(-25000, 25000)));
    text += '\n';
  }
  text += "0 00/00/00 none n 0  \n";
  return text;
}

}  // namespace bench
