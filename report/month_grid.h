#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/exact_decimal.h"
#include "ledger/exact_ledger.h"

// A calendar month as a count of months: year * 12 + month - 1.
using Month = int;

// YYYY-MM, as the report's columns and options write a month.
std::string monthText(Month month);
std::optional<Month> monthOfText(std::string_view text);

// The sums of one ledger by type and month, with each month's money in and
// out, and the count of transactions whose date does not read.
struct MonthGrid {
  std::map<std::string, std::map<Month, ExactSum>, std::less<>> types;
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
  // Moves the sums of the month at hand into the grid, and gives the grid of
  // every transaction added so far.
  MonthGrid& finish() {
    finishMonth();
    return grid_;
  }

 private:
  // Ledgers list a month's transactions together, of a few types: the sums
  // of the month at hand are kept in a short list and put in the grid when
  // another month comes.
  struct TypeSum {
    std::string type;
    ExactSum sum;
  };
  static constexpr std::size_t mostTypesAtHand = 32;
  void finishMonth();
  ExactSum& typeSum(std::string_view type);

  std::optional<char> person_;
  MonthGrid grid_;
  std::optional<Month> month_;
  std::vector<TypeSum> types_;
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
// lowest total first, ties by the type's bytes, then the net change.
struct ReportRow {
  std::string label;
  std::vector<std::optional<ExactDecimal>> cells;  // empty where the month has no transaction
  ExactDecimal total;
};

struct ReportTable {
  std::vector<Month> months;
  std::vector<ReportRow> rows;
  ReportRow net;
};

inline constexpr std::string_view netRowLabel = "net change";

ReportTable reportTable(const MonthGrid& grid, MonthWindow window);
