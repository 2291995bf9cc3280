#include "terminal/transaction_table.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iomanip>
#include <string>
#include <string_view>

#include "ledger/amount_format.h"

namespace {

constexpr std::size_t numberWidth = 5;
constexpr std::size_t dateWidth = 10;
constexpr std::size_t typeWidth = 15;
constexpr std::size_t whoWidth = 4;
constexpr std::size_t amountWidth = 10;

// The longest row: each value at its longest or padded to its column.
constexpr std::size_t longestRow = 11 + dateWidth + typeWidth + whoWidth + longestAmountText + 1;
static_assert(longestRow <= tableRowRoom);

void appendPadded(std::string& out, std::string_view value, std::size_t width) {
  out += value;
  if (value.size() < width) out.append(width - value.size(), ' ');
}

}  // namespace

void printTableHeader(std::ostream& out) {
  std::string line;
  appendPadded(line, "Num", numberWidth);
  appendPadded(line, "Date", dateWidth);
  appendPadded(line, "Type", typeWidth);
  appendPadded(line, "Who", whoWidth);
  appendPadded(line, "Amount", amountWidth);
  line += '\n';
  out << std::left << line;
}

// Every column starts as spaces; each value is copied over its start, a
// word all of its fixed width at once, and a value longer than its column
// moves the columns after it right.
char* writeTableRow(char* out, const TransactionRecord& record) {
  std::memset(out, ' ', tableRowRoom);
  char* column = out;
  column = std::max(std::to_chars(column, column + 11, record.number).ptr, column + numberWidth);
  column = std::max(record.date.writePadded(column), column + dateWidth);
  column = std::max(record.type.writePadded(column), column + typeWidth);
  column = std::max(record.who.writePadded(column), column + whoWidth);
  column = std::max(writeAmount(column, record.amount), column + amountWidth);
  *column++ = '\n';
  return column;
}
