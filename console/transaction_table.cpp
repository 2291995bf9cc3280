/*
 * Lays out transactions as fixed-width text columns. The header and the rows pad to the same
 * widths, so they line up; printTableRow builds its text with appendTableRow and sends it to the
 * stream as one string.
 */
#include "console/transaction_table.h"

#include <algorithm>
#include <charconv>
#include <iomanip>
#include <string_view>

#include "ledger/amount_format.h"

namespace {

// Widths are minimums: a longer value is written whole and pushes the rest of its row right. No
// separator is added, so a five-character number touches the date.
constexpr std::size_t numberWidth = 5;
constexpr std::size_t dateWidth = 10;
constexpr std::size_t typeWidth = 15;
constexpr std::size_t whoWidth = 4;
constexpr std::size_t amountWidth = 10;

// The longest row: each value at its longest or padded to its column.
constexpr std::size_t longestRow = 11 + dateWidth + typeWidth + whoWidth + longestAmountText + 1;

// Returns the new end of the text and checks no bounds: the buffer must have room for the value or
// the width, whichever is longer.
char* writePadded(char* out, std::string_view value, std::size_t width) {
  out = std::copy(value.begin(), value.end(), out);
  if (value.size() < width) out = std::fill_n(out, width - value.size(), ' ');
  return out;
}

void appendPadded(std::string& out, std::string_view value, std::size_t width) {
  out += value;
  if (value.size() < width) out.append(width - value.size(), ' ');
}

}  // namespace

void printTableHeader(std::ostream& out) {
  std::string line;
  // Num gets two spaces here, and the five widths make a heading of 44 characters before the line
  // end.
  appendPadded(line, "Num", numberWidth);
  appendPadded(line, "Date", dateWidth);
  appendPadded(line, "Type", typeWidth);
  appendPadded(line, "Who", whoWidth);
  appendPadded(line, "Amount", amountWidth);
  line += '\n';
  out << std::left << line;
}

// The row is made in a local buffer and appended at once.
void appendTableRow(std::string& out, const TransactionRecord& record) {
  char number[16];
  const char* numberEnd = std::to_chars(number, number + sizeof number, record.number).ptr;
  char amount[longestAmountText];
  const char* amountEnd = writeAmount(amount, record.amount);
  char row[longestRow];
  char* end = writePadded(row, std::string_view(number, numberEnd), numberWidth);
  end = writePadded(end, record.date.view(), dateWidth);
  end = writePadded(end, record.type.view(), typeWidth);
  end = writePadded(end, record.who.view(), whoWidth);
  end = writePadded(end, std::string_view(amount, amountEnd), amountWidth);
  *end++ = '\n';
  out.append(row, end);
}

void printTableRow(std::ostream& out, const TransactionRecord& record) {
  std::string line;
  appendTableRow(line, record);
  out << std::left << line;
}
