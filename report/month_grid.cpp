#include "report/month_grid.h"

#include <algorithm>

#include "ledger/calendar_date.h"
#include "ledger/digits.h"
#include "ledger/two_digit_year.h"

namespace {

// Two digits at `at`; -1 when they are not both digits.
int twoDigits(std::string_view text, std::size_t at) {
  if (!isDigit(text[at]) || !isDigit(text[at + 1])) return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

Month monthOf(int year, int month) { return year * 12 + month - 1; }

// The month of a ledger's date, when it is a calendar date.
std::optional<Month> monthOfDate(std::string_view date) {
  const auto day = calendarDateOf(date);
  if (!day) return std::nullopt;
  return monthOf(day->year, day->month);
}

}  // namespace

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
  if (century != firstTwoDigitYear / 100 || year < 0 || month < 1 || month > 12) return std::nullopt;
  return monthOf(fullYear(year), month);
}

void MonthGridBuilder::add(const ExactRecord& record) {
  if (person_) {
    const char first = record.who.empty() ? '\0' : record.who.front();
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
  if (*lastDateMonth_ != month_) {
    finishMonth();
    month_ = lastDateMonth_;
  }
  typeSum(record.type).add(record.amount);
  (record.amount.starts_with('-') ? moneyOut_ : moneyIn_).add(record.amount);
}

ExactSum& MonthGridBuilder::typeSum(std::string_view type) {
  for (TypeSum& held : types_)
    if (held.type == type) return held.sum;
  // A month of very many types goes to the grid as it comes.
  if (types_.size() == mostTypesAtHand) {
    auto row = grid_.types.find(type);
    if (row == grid_.types.end()) row = grid_.types.emplace(std::string(type), std::map<Month, ExactSum>{}).first;
    return row->second[*month_];
  }
  return types_.emplace_back(TypeSum{std::string(type), ExactSum{}}).sum;
}

void MonthGridBuilder::finishMonth() {
  if (!month_) return;
  for (const TypeSum& held : types_) {
    auto row = grid_.types.find(held.type);
    if (row == grid_.types.end()) row = grid_.types.emplace(held.type, std::map<Month, ExactSum>{}).first;
    row->second[*month_].add(held.sum);
  }
  types_.clear();
  if (!moneyIn_.empty()) grid_.moneyIn[*month_].add(moneyIn_);
  if (!moneyOut_.empty()) grid_.moneyOut[*month_].add(moneyOut_);
  moneyIn_ = ExactSum{};
  moneyOut_ = ExactSum{};
  month_.reset();
}

std::optional<MonthWindow> monthsHeld(const MonthGrid& grid) {
  std::optional<MonthWindow> held;
  for (const auto& [type, months] : grid.types) {
    if (months.empty()) continue;
    const Month first = months.begin()->first;
    const Month last = months.rbegin()->first;
    held = held ? MonthWindow{std::min(held->first, first), std::max(held->last, last)} : MonthWindow{first, last};
  }
  return held;
}

ReportTable reportTable(const MonthGrid& grid, MonthWindow window) {
  ReportTable table;
  for (Month month = window.first; month <= window.last; ++month) table.months.push_back(month);
  const std::size_t width = table.months.size();
  std::vector<ExactSum> netSums(width);
  for (const auto& [type, months] : grid.types) {
    ReportRow row{type, std::vector<std::optional<ExactDecimal>>(width), {}};
    bool held = false;
    for (auto cell = months.lower_bound(window.first); cell != months.end() && cell->first <= window.last; ++cell) {
      const auto column = static_cast<std::size_t>(cell->first - window.first);
      row.cells[column] = cell->second.value();
      row.total += *row.cells[column];
      netSums[column].add(cell->second);
      held = true;
    }
    if (held) table.rows.push_back(std::move(row));
  }
  std::sort(table.rows.begin(), table.rows.end(), [](const ReportRow& a, const ReportRow& b) {
    const int order = compare(a.total, b.total);
    return order != 0 ? order < 0 : a.label < b.label;
  });
  table.net.label = netRowLabel;
  table.net.cells.resize(width);
  for (std::size_t column = 0; column < width; ++column) {
    if (netSums[column].empty()) continue;
    table.net.cells[column] = netSums[column].value();
    table.net.total += *table.net.cells[column];
  }
  return table;
}
