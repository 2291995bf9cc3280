/*
 * Writes the books as CSV text into the output pieces, the current ledger's rows before the
 * savings ledger's. What repeats from row to row is made once beforehand: the type fields, the
 * account between its commas, and the row end with the commodity in it.
 */
#include "export/csv_rows.h"

#include "export/output_pieces.h"
#include "ledger/calendar_date.h"
#include "ledger/csv_field.h"
#include "text/shown_text.h"

namespace {

// A field as the CSV keeps it: to a terminal with its control characters
// shown escaped.
std::string fieldText(std::string_view field, std::optional<Charset> terminal) {
  std::string text;
  appendCsvField(text, terminal ? shownText(field, *terminal) : field);
  return text;
}

// The rows of a ledger, each type's field made once: DATE,ACCOUNT,NUMBER,
// then the type's field, the who-code and the amount.
void writeRows(const HouseholdBooks& books, const std::vector<std::string>& typeFields,
               const std::vector<BookEntry>& entries, std::string_view account, std::string_view rowEnd,
               std::optional<Charset> terminal, OutputPieces& out) {
  IsoDates dates;
  const std::string afterDate = ',' + std::string(account) + ',';
  for (const BookEntry& entry : entries) {
    // An entry without a calendar date gets no row at all, rather than one with an empty date.
    if (entry.counter == Counter::undated) continue;
    std::string& text = out.text();
    text += dates.of(entry.date.view());
    text += afterDate;
    appendNumber(text, entry.number);
    text += ',';
    // entry.type is an index into books.types, and typeFields is built in that same order, one
    // field per type.
    text += typeFields[entry.type];
    text += ',';
    appendCsvField(text, terminal ? shownText(entry.who.view(), *terminal) : entry.who.view());
    text += ',';
    text += books.amountOf(entry);
    text += rowEnd;
    out.written();
  }
}

}  // namespace

void writeCsv(const HouseholdBooks& books, std::string_view commodity, std::optional<Charset> terminal,
              OutputPieces& out) {
  out.text() += commodity.empty() ? "date,account,number,type,who,amount\r\n"
                                  : "date,account,number,type,who,amount,commodity\r\n";
  std::vector<std::string> typeFields;
  for (const TypeAccount& type : books.types) typeFields.push_back(fieldText(type.type, terminal));
  // The commodity column is part of the row end: a comma, the commodity's field and CRLF, or just
  // CRLF without a commodity, to match the heading.
  const std::string rowEnd = commodity.empty() ? "\r\n" : ',' + csvField(commodity) + "\r\n";
  writeRows(books, typeFields, books.current, "current", rowEnd, terminal, out);
  writeRows(books, typeFields, books.savings, "savings", rowEnd, terminal, out);
}
