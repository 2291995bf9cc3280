#include "terminal/transaction_table.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iomanip>
#include <string>
#include <string_view>

#include "files/shown_text.h"
#include "ledger/amount_format.h"

namespace {

constexpr std::size_t numberWidth = 5;
constexpr std::size_t dateWidth = 10;
constexpr std::size_t typeWidth = 15;
constexpr std::size_t whoWidth = 4;
constexpr std::size_t amountWidth = 10;

// The most a word of `limit` bytes takes in a column of `width`: every byte
// escaped, or each byte a character of no column and the padding after it.
constexpr std::size_t wordRoom(std::size_t limit, std::size_t width) {
  return std::max(limit * shownGrowth, limit + width);
}

// The longest row: each value at its longest or padded to its column.
constexpr std::size_t longestRow =
    11 + wordRoom(8, dateWidth) + wordRoom(9, typeWidth) + wordRoom(4, whoWidth) + longestAmountText + 1;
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

namespace {

// A word's column, whose start holds spaces. A word of printable ASCII, as
// nearly all are, is copied all of its fixed width at once; any other is
// shown escaped and padded by the columns it takes.
template <std::size_t Limit>
char* writeWordColumn(char* column, const Word<Limit>& word, std::size_t width) {
  if (plainPrintable(word.padded())) [[likely]]
    return std::max(word.writePadded(column), column + width);
  std::size_t columns = 0;
  char* end = writeShownText(column, word.view(), columns);
  return columns < width ? std::fill_n(end, width - columns, ' ') : end;
}

// The row up to its amount's column. Every column starts as spaces; each
// value is copied over its start, and a value longer than its column moves
// the columns after it right.
char* writeRowStart(char* out, const TransactionRecord& record) {
  std::memset(out, ' ', tableRowRoom);
  char* column = out;
  column = std::max(std::to_chars(column, column + 11, record.number).ptr, column + numberWidth);
  column = writeWordColumn(column, record.date, dateWidth);
  column = writeWordColumn(column, record.type, typeWidth);
  return writeWordColumn(column, record.who, whoWidth);
}

char* endRow(char* column, char* amountEnd) {
  column = std::max(amountEnd, column + amountWidth);
  *column++ = '\n';
  return column;
}

}  // namespace

char* writeTableRow(char* out, const TransactionRecord& record) {
  char* column = writeRowStart(out, record);
  return endRow(column, writeAmount(column, record.amount));
}

char* writeTableRow(char* out, const TransactionRecord& record, ShortAmountText& amountText) {
  char* column = writeRowStart(out, record);
  char* amountEnd = writeAmount(column, record.amount);
  amountText = keepShortAmountText(column, amountEnd);
  return endRow(column, amountEnd);
}
