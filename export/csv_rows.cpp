#include "export/csv_rows.h"

#include "export/output_pieces.h"
#include "files/shown_text.h"
#include "ledger/calendar_date.h"
#include "ledger/csv_field.h"

namespace {

void writeRows(const HouseholdBooks& books, const std::vector<BookEntry>& entries, std::string_view account,
               std::string_view commodity, std::optional<Charset> terminal, OutputPieces& out) {
  IsoDates dates;
  for (const BookEntry& entry : entries) {
    if (entry.counter == Counter::undated) continue;
    std::string& text = out.text();
    text += dates.of(entry.date.view());
    text += ',';
    text += account;
    text += ',';
    appendNumber(text, entry.number);
    text += ',';
    const std::string_view type = books.types[entry.type].type;
    appendCsvField(text, terminal ? shownText(type, *terminal) : type);
    text += ',';
    appendCsvField(text, terminal ? shownText(entry.who.view(), *terminal) : entry.who.view());
    text += ',';
    text += books.amountOf(entry);
    if (!commodity.empty()) {
      text += ',';
      appendCsvField(text, commodity);
    }
    text += "\r\n";
    out.written();
  }
}

}  // namespace

void writeCsv(const HouseholdBooks& books, std::string_view commodity, std::optional<Charset> terminal,
              OutputPieces& out) {
  out.text() += commodity.empty() ? "date,account,number,type,who,amount\r\n"
                                  : "date,account,number,type,who,amount,commodity\r\n";
  writeRows(books, books.current, "current", commodity, terminal, out);
  writeRows(books, books.savings, "savings", commodity, terminal, out);
}
