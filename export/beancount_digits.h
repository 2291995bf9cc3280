#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "export/household_books.h"
#include "files/disk.h"

// Beancount keeps a number exactly only up to 28 significant digits: its
// arithmetic rounds beyond them, and a transaction with such an amount no
// longer balances. Such an amount is refused rather than rounded.
inline constexpr int beancountDigits = 28;

// The digits of a plain decimal amount from its first nonzero digit to its
// last: 0.0012 has 2, 1200 has 2, 1.0001 has 5.
int significantDigits(std::string_view plainAmount);

// The first amount of the books with more than beancountDigits significant
// digits, told as one message naming its file and line; none when all fit.
// The line is found by reading that file again, which only a refusal costs.
std::optional<std::string> amountBeyondBeancount(Disk& disk, const HouseholdBooks& books,
                                                 const std::string& currentPath, const std::string& savingsPath);
