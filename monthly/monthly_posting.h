#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "ledger/file_problem.h"
#include "ledger/monthly_list.h"
#include "ledger/transaction_ledger.h"

// The postings for the given number of months: every entry of the list in
// file order, month after month, numbered on from the ledger and all dated
// with the given date.
Ledger monthlyPostings(const Ledger& current, const MonthlyList& list, int months, const std::string& date);

// Reads both files completely, then rewrites the current account atomically
// with the postings. Nothing is written if either file is damaged.
std::optional<FileProblem> postMonthlyToCurrent(int months);

// Posts the monthly transactions and records today as the last-opened date.
// If they cannot be posted, the last-opened date is kept so the next start
// tries again, and the reason is shown above the menu.
[[noreturn]] void postMonthlyTransactions(Console& console, int months);
