#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/exact_decimal.h"
#include "ledger/exact_ledger.h"
#include "ledger/word.h"

// A calendar month as a count of months: year * 12 + month - 1.
using Month = int;

// YYYY-MM, as the report's columns and options write a month.
std::string monthText(Month month);
std::optional<Month> monthOfText(std::string_view text);
// The month of a ledger's date, when it is a calendar date.
std::optional<Month> monthOfDate(std::string_view date);

// Words of equal text hold the same bytes, the spaces after them included:
// compared at their fixed width, they are compared without a call. The
// order groups equal types together; it is not the order of their bytes.
inline int typeOrder(const Word<9>& a, const Word<9>& b) {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  std::memcpy(&first, a.padded().data(), sizeof first);
  std::memcpy(&second, b.padded().data(), sizeof second);
  if (first != second) return first < second ? -1 : 1;
  const auto last = [](const Word<9>& word) { return static_cast<unsigned char>(word.padded()[8]) * 16 + word.size(); };
  return static_cast<int>(last(a)) - static_cast<int>(last(b));
}
inline bool sameType(const Word<9>& a, const Word<9>& b) { return typeOrder(a, b) == 0; }

// The sum of one type's transactions in one month.
struct GridCell {
  Word<9> type;
  Month month = 0;
  ExactSum sum;
};

// The sums of one ledger by type and month, with each month's money in and
// out, and the count of transactions whose date does not read. Only the
// types and months that hold a transaction have a cell, so a ledger of many
// types over many months takes room by its cells, not by types times months.
struct MonthGrid {
  // One for each type and month, those of a type together (in the order of
  // typeOrder), by month.
  std::vector<GridCell> cells;
  std::map<Month, ExactSum> moneyIn;
  std::map<Month, ExactSum> moneyOut;
  std::int64_t undated = 0;
};

// Adds transactions to a grid; when `person` is set, only those whose
// who-code starts with that letter, in either case.
class MonthGridBuilder {
 public:
  explicit MonthGridBuilder(std::optional<char> person) : person_(person) {}
  void add(const ExactRecord& record);
  // Moves the sums of the month at hand into the grid, puts the cells in
  // order, and gives the grid of every transaction added.
  MonthGrid& finish();

 private:
  // Ledgers list a month's transactions together, of a few types: the sums
  // of the month at hand are kept in a short list, and any further type's
  // transactions as cells of their own, merged when another month comes.
  static constexpr std::size_t mostTypesAtHand = 32;
  void finishMonth();
  ExactSum& typeSum(std::string_view type);

  std::optional<char> person_;
  MonthGrid grid_;
  std::optional<Month> month_;
  std::vector<GridCell> types_;
  std::size_t monthStart_ = 0;  // the first cell of the month at hand's further types
  ExactSum moneyIn_;
  ExactSum moneyOut_;
  // Dates repeat from one transaction to the next: the last one read is kept.
  std::string lastDate_;
  std::optional<Month> lastDateMonth_;
};

// The months from first to last, both included.
struct MonthWindow {
  Month first = 0;
  Month last = 0;
};

// The earliest and latest months holding a transaction; nullopt for none.
std::optional<MonthWindow> monthsHeld(const MonthGrid& grid);

// What the report prints: one row per type with a transaction in the window,
// lowest total first, ties by the type's bytes, then the net change. A row
// holds only its cells, within the grid, which must outlive the table.
struct ReportRow {
  std::span<const GridCell> cells;  // those in the window, by month; at least one
  ExactSum total;

  std::string_view label() const { return cells.front().type.view(); }
};

struct ReportTable {
  std::vector<Month> months;
  std::vector<ReportRow> rows;
  std::vector<ExactSum> net;  // the net change of each month; empty where it has no transaction
  ExactSum netTotal;
};

inline constexpr std::string_view netRowLabel = "net change";

ReportTable reportTable(const MonthGrid& grid, MonthWindow window);
