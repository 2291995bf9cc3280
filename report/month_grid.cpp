/*
 * Adds up exact amounts by type and month and shapes the sums into a report table. Records come in
 * through add, which gathers the month at hand and files it away when a record of another month
 * arrives. finish files the last month, then sorts and merges all cells; monthsHeld and
 * reportTable work on the result. reportTable relies on that order to find each type's cells as
 * one run, so finish must come first.
 */
#include "report/month_grid.h"

#include <algorithm>

#include "ledger/calendar_date.h"
#include "ledger/digits.h"
#include "ledger/two_digit_year.h"

namespace {

// Two digits at `at`; -1 when they are not both digits.
int twoDigits(std::string_view text, std::size_t at) {
  // Neither position is checked against the length; monthOfText tests the size before it calls.
  if (!isDigit(text[at]) || !isDigit(text[at + 1])) return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// March 2024 is 2024 * 12 + 3 - 1 = 24290; monthText turns it back with 24290 / 12 = 2024 and
// 24290 % 12 + 1 = 3.
Month monthOf(int year, int month) { return year * 12 + month - 1; }

}  // namespace

std::optional<Month> monthOfDate(std::string_view date) {
  const auto day = calendarDateOf(date);
  if (!day) return std::nullopt;
  return monthOf(day->year, day->month);
}

std::string monthText(Month month) {
  const int year = month / 12;
  const int number = month % 12 + 1;
  return std::to_string(year) + (number < 10 ? "-0" : "-") + std::to_string(number);
}

std::optional<Month> monthOfText(std::string_view text) {
  if (text.size() != 7 || text[4] != '-') return std::nullopt;
  const int century = twoDigits(text, 0);
  const int year = twoDigits(text, 2);
  const int month = twoDigits(text, 5);
  // Digits that did not read come as -1, which the tests of year and month refuse along with
  // months such as 00 and 13.
  if (century != firstTwoDigitYear / 100 || year < 0 || month < 1 || month > 12) return std::nullopt;
  return monthOf(fullYear(year), month);
}

void MonthGridBuilder::add(const ExactRecord& record) {
  if (person_) {
    const char first = record.who.empty() ? '\0' : record.who.front();
    // The either-case match needs person_ in lower case: for 'k' the second test compares with 'k'
    // - 'a' + 'A', which is 'K'.
    if (first != *person_ && first != *person_ - 'a' + 'A') return;
  }
  if (record.date != lastDate_) {
    lastDate_ = record.date;
    lastDateMonth_ = monthOfDate(record.date);
  }
  if (!lastDateMonth_) {
    ++grid_.undated;
    return;
  }
  // An empty month_ differs from every month, so the first dated record comes through here too.
  // The old month is filed before month_ changes, because finishMonth files the sums under month_.
  if (*lastDateMonth_ != month_) {
    finishMonth();
    month_ = lastDateMonth_;
  }
  // typeSum needs month_ set, which the step above ensures. The sign in the text alone decides
  // between money in and out, so an unsigned zero counts as money in.
  typeSum(record.type).add(record.amount);
  (record.amount.starts_with('-') ? moneyOut_ : moneyIn_).add(record.amount);
}

namespace {

// Type first, then month: this brings cells of equal type and month next to each other, which the
// merge depends on.
constexpr auto cellBefore = [](const GridCell& a, const GridCell& b) {
  const int order = typeOrder(a.type, b.type);
  return order != 0 ? order < 0 : a.month < b.month;
};

// Puts the cells from `from` on in order and makes one of each type and
// month, its sum the sum of theirs.
void mergeCells(std::vector<GridCell>& cells, std::size_t from) {
  const auto begin = cells.begin() + static_cast<std::ptrdiff_t>(from);
  std::sort(begin, cells.end(), cellBefore);
  auto kept = begin;
  for (auto cell = begin; cell != cells.end(); ++cell) {
    if (cell != begin && sameType(kept->type, cell->type) && kept->month == cell->month) {
      kept->sum.add(cell->sum);
      continue;
    }
    // kept is the last finished cell and cell runs ahead of it. Of A1 A1 A2 B1, the second A1 is
    // added to the first, A2 moves to the second place and B1 to the third, and the fourth is
    // erased.
    if (cell != begin) ++kept;
    if (kept != cell) *kept = std::move(*cell);
  }
  // With no cells there is nothing at kept, and kept + 1 would lie past the end.
  if (begin != cells.end()) cells.erase(kept + 1, cells.end());
}

}  // namespace

ExactSum& MonthGridBuilder::typeSum(std::string_view type) {
  const Word<9> word = *Word<9>::from(type);
  for (GridCell& held : types_)
    if (sameType(held.type, word)) return held.sum;
  // Once 32 types are at hand, each transaction of a further type gets its own cell: three of a
  // 33rd type make three cells, which finishMonth merges. The reference returned holds only until
  // the next cell is added.
  auto& cells = types_.size() < mostTypesAtHand ? types_ : grid_.cells;
  return cells.emplace_back(GridCell{word, *month_, ExactSum{}}).sum;
}

void MonthGridBuilder::finishMonth() {
  if (!month_) return;
  // The short list holds each type once: only further types' cells need merging.
  const bool further = grid_.cells.size() > monthStart_;
  for (GridCell& held : types_) grid_.cells.push_back(std::move(held));
  types_.clear();
  if (further) mergeCells(grid_.cells, monthStart_);
  // The next month's cells start here, so its merge leaves the earlier months alone.
  monthStart_ = grid_.cells.size();
  // The test keeps a month without money in out of the map, since [] would create an entry. The
  // sum is added, not assigned, because a month can come again later in the file.
  if (!moneyIn_.empty()) grid_.moneyIn[*month_].add(moneyIn_);
  if (!moneyOut_.empty()) grid_.moneyOut[*month_].add(moneyOut_);
  moneyIn_ = ExactSum{};
  moneyOut_ = ExactSum{};
  month_.reset();
}

MonthGrid& MonthGridBuilder::finish() {
  finishMonth();
  // A month that comes again later in the file has cells in both places.
  mergeCells(grid_.cells, 0);
  monthStart_ = grid_.cells.size();
  return grid_;
}

std::optional<MonthWindow> monthsHeld(const MonthGrid& grid) {
  std::optional<MonthWindow> held;
  for (const GridCell& cell : grid.cells)
    held = held ? MonthWindow{std::min(held->first, cell.month), std::max(held->last, cell.month)}
                : MonthWindow{cell.month, cell.month};
  return held;
}

ReportTable reportTable(const MonthGrid& grid, MonthWindow window) {
  ReportTable table;
  for (Month month = window.first; month <= window.last; ++month) table.months.push_back(month);
  table.net.resize(table.months.size());
  const std::span<const GridCell> cells(grid.cells);
  std::size_t types = 0;
  // Counts the places where the type changes: A A B gives 2. It is an upper limit for the rows, as
  // a type with no cell in the window gets none.
  for (std::size_t at = 0; at < cells.size(); ++at) types += at == 0 || !sameType(cells[at].type, cells[at - 1].type);
  table.rows.reserve(types);
  for (std::size_t at = 0; at < cells.size();) {
    // The cells of one type, and of those the ones in the window.
    std::size_t end = at;
    while (end < cells.size() && sameType(cells[end].type, cells[at].type)) ++end;
    std::size_t first = at;
    while (first < end && cells[first].month < window.first) ++first;
    std::size_t last = first;
    while (last < end && cells[last].month <= window.last) ++last;
    if (first < last) {
      ReportRow row{cells.subspan(first, last - first), {}};
      for (const GridCell& cell : row.cells) {
        row.total.add(cell.sum);
        // The loops above keep the month within the window, so the index fits: in a window from
        // 24290, month 24291 goes to net[1].
        table.net[static_cast<std::size_t>(cell.month - window.first)].add(cell.sum);
      }
      table.rows.push_back(std::move(row));
    }
    at = end;
  }
  // No two rows share a type, so ties in the total still give one fixed order.
  std::sort(table.rows.begin(), table.rows.end(), [](const ReportRow& a, const ReportRow& b) {
    const int order = compare(a.total, b.total);
    return order != 0 ? order < 0 : a.label() < b.label();
  });
  for (const ExactSum& month : table.net) table.netTotal.add(month);
  return table;
}
