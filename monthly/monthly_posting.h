#pragma once

#include <string>
#include <string_view>

#include "files/step_result.h"
#include "host/host.h"
#include "ledger/monthly_list.h"
#include "ledger/record_source.h"
#include "ledger/today.h"
#include "terminal/console.h"

// The postings for the given number of months: every entry of the list in
// file order, month after month, numbered on from the ledger and all dated
// with the given date. Made one at a time as the ledger is written, so that
// years of a long list are never held together; the ledger and the list
// must outlive it.
RecordSource monthlyPostingSource(const Ledger& current, const MonthlyList& list, int months, const std::string& date);
// The same postings, held together.
Ledger monthlyPostings(const Ledger& current, const MonthlyList& list, int months, const std::string& date);

// What the record of changes calls a start's posting; taking it back keeps
// the last-opened stamp, so the months stay counted as posted.
inline constexpr std::string_view monthlyPostingChange = "the monthly posting of a start";

// Reads both files completely, then saves the current account with the
// postings and the last-opened stamp with the date as one change: a failure
// or a crash leaves both old or both new (a change cut short is finished at
// the next start), so a month is never posted twice. Nothing is written if
// either file is damaged.
ChangeResult postMonthlyToCurrent(Disk& disk, int months, CalendarDate date);

// Posts the monthly transactions with the new last-opened date and clears
// the screen. If they cannot be posted, the reason is shown above the menu,
// with what the next start will do about it.
void postMonthlyTransactions(Console& console, Host& host, int months, CalendarDate date);
