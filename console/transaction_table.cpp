#include "console/transaction_table.h"

#include <charconv>
#include <iomanip>
#include <string_view>

#include "ledger/amount_format.h"

namespace {

constexpr std::size_t numberWidth = 5;
constexpr std::size_t dateWidth = 10;
constexpr std::size_t typeWidth = 15;
constexpr std::size_t whoWidth = 4;
constexpr std::size_t amountWidth = 10;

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

void appendTableRow(std::string& out, const TransactionRecord& record) {
  char number[16];
  const auto written = std::to_chars(number, number + sizeof number, record.number);
  appendPadded(out, std::string_view(number, static_cast<std::size_t>(written.ptr - number)), numberWidth);
  appendPadded(out, record.date.view(), dateWidth);
  appendPadded(out, record.type.view(), typeWidth);
  appendPadded(out, record.who.view(), whoWidth);
  const std::size_t amountStart = out.size();
  appendAmount(out, record.amount);
  const std::size_t amountLength = out.size() - amountStart;
  if (amountLength < amountWidth) out.append(amountWidth - amountLength, ' ');
  out += '\n';
}

void printTableRow(std::ostream& out, const TransactionRecord& record) {
  std::string line;
  appendTableRow(line, record);
  out << std::left << line;
}
