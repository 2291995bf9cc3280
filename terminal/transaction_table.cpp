#include "terminal/transaction_table.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <string>
#include <string_view>

#include "ledger/amount_format.h"
#include "terminal/separators.h"
#include "text/shown_text.h"

namespace {

constexpr std::size_t numberWidth = 5;
constexpr std::size_t dateWidth = 10;
constexpr std::size_t typeWidth = 15;
constexpr std::size_t whoWidth = 4;
constexpr std::size_t amountWidth = 10;

// A row whose words are printable ASCII takes at most plainRowRoom.
constexpr std::size_t plainRowRoom = 64;
static_assert(11 + dateWidth + typeWidth + whoWidth + longestAmountText + 1 <= plainRowRoom);

// The most a word of `limit` bytes takes in a column of `width`: every byte
// escaped, or each byte a character of no column and the padding after it.
constexpr std::size_t wordRoom(std::size_t limit, std::size_t width) {
  return std::max(limit * shownGrowth, limit + width);
}

// The longest row of any words: each value at its longest or padded to its column.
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
  // The columns are padded here; the stream is left in left alignment, as
  // every account screen has always left it.
  out << std::left << line;
}

void printTableTop(std::ostream& out) {
  out << tableSeparator;
  printTableHeader(out);
  out << tableSeparator;
}

namespace {

// Every column starts as spaces; each value is copied over its start, and a
// value longer than its column moves the columns after it right.

// The words when all are printable ASCII, as nearly all are: each copied all
// of its fixed width at once.
char* writePlainWords(char* column, const TransactionRecord& record) {
  column = std::max(record.date.writePadded(column), column + dateWidth);
  column = std::max(record.type.writePadded(column), column + typeWidth);
  return std::max(record.who.writePadded(column), column + whoWidth);
}

// A word shown escaped where it holds a control character, and padded by
// the columns it takes on a terminal.
char* writeShownColumn(char* column, std::string_view word, std::size_t width, Charset charset) {
  std::size_t columns = 0;
  char* end = writeShownText(column, word, columns, charset);
  return columns < width ? std::fill_n(end, width - columns, ' ') : end;
}

char* writeShownWords(char* column, const TransactionRecord& record, Charset charset) {
  column = writeShownColumn(column, record.date.view(), dateWidth, charset);
  column = writeShownColumn(column, record.type.view(), typeWidth, charset);
  return writeShownColumn(column, record.who.view(), whoWidth, charset);
}

// Whether the words are printable ASCII, looked at in three pieces of eight
// bytes: the date's room, the type's first eight bytes, and its ninth with
// the who-code's room (the rooms hold spaces after each word).
bool plainWords(const TransactionRecord& record) {
  static_assert(sizeof(std::uint64_t) == 8 && decltype(record.date)::limit == 8 && decltype(record.type)::limit == 9 &&
                decltype(record.who)::limit == 4);
  std::uint64_t date = 0;
  std::uint64_t typeStart = 0;
  std::uint64_t rest = 0x2020202020202020;
  std::memcpy(&date, record.date.padded().data(), 8);
  std::memcpy(&typeStart, record.type.padded().data(), 8);
  auto* restBytes = reinterpret_cast<unsigned char*>(&rest);
  std::memcpy(restBytes, record.type.padded().data() + 8, 1);
  std::memcpy(restBytes + 1, record.who.padded().data(), 4);
  return (oddBytes(date) | oddBytes(typeStart) | oddBytes(rest)) == 0;
}

// The row up to its amount's column.
char* writeRowStart(char* out, const TransactionRecord& record, Charset charset) {
  const bool plain = plainWords(record);
  std::memset(out, ' ', plainRowRoom);
  if (!plain) [[unlikely]]
    std::memset(out + plainRowRoom, ' ', tableRowRoom - plainRowRoom);
  char* column = std::max(std::to_chars(out, out + 11, record.number).ptr, out + numberWidth);
  if (plain) [[likely]]
    return writePlainWords(column, record);
  return writeShownWords(column, record, charset);
}

char* endRow(char* column, char* amountEnd) {
  column = std::max(amountEnd, column + amountWidth);
  *column++ = '\n';
  return column;
}

}  // namespace

char* writeTableRow(char* out, const TransactionRecord& record, Charset charset) {
  char* column = writeRowStart(out, record, charset);
  return endRow(column, writeAmount(column, record.amount));
}

char* writeTableRow(char* out, const TransactionRecord& record, ShortAmountText& amountText, Charset charset) {
  char* column = writeRowStart(out, record, charset);
  char* amountEnd = writeAmount(column, record.amount);
  amountText = keepShortAmountText(column, amountEnd);
  return endRow(column, amountEnd);
}
