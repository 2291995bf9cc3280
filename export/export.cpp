#include "export/export.h"

#include <new>

#include "export/beancount_names.h"
#include "export/csv_rows.h"
#include "export/export_options.h"
#include "export/household_books.h"
#include "export/journal_text.h"
#include "ledger/transaction_ledger.h"
#include "terminal/message.h"
#include "terminal/pending_note.h"

namespace {

constexpr int printed = 0;
constexpr int notPrinted = 1;
constexpr int badOptions = 2;

// The notes on standard error about what the books hold that the files did
// not say in so many words.
void noteWhatWasBooked(const HouseholdBooks& books, ExportForm form, std::ostream& err) {
  if (books.unpairedHalves > 0 && form != ExportForm::csv)
    showMessage(err,
                "Note: " + countedText(books.unpairedHalves, "unpaired transfer half", "unpaired transfer halves") +
                    (books.unpairedHalves == 1 ? " goes" : " go") + " to " +
                    std::string(form == ExportForm::beancount ? beancountUnpairedAccount : unpairedAccount) + ".\n");
  if (books.undated > 0)
    showMessage(err, "Note: " + countedText(books.undated, "transaction", "transactions") +
                         " without a calendar date " + (books.undated == 1 ? "is" : "are") +
                         (form == ExportForm::csv ? " left out.\n"
                          : books.undated == 1    ? " left as a comment.\n"
                                                  : " left as comments.\n"));
}

}  // namespace

namespace {

// The books of both ledgers, in the form asked for, on `out`.
int exportBooks(Disk& disk, const ExportOptions& options, std::ostream& out, std::ostream& err,
                const OutputKind& outKind) {
  const BooksRead booksRead = readHouseholdBooks(disk, currentLedgerPath, savingsLedgerPath);
  if (booksRead.problem) {
    showMessage(err, "accounts export: " + booksRead.problem->describe() + ". Nothing was exported.\n");
    return notPrinted;
  }
  const HouseholdBooks& books = booksRead.books;
  outKind.writeUnchanged();
  OutputPieces pieces(out);
  if (options.form == ExportForm::csv)
    writeCsv(books, options.commodity, outKind.isTerminal, pieces);
  else if (options.form == ExportForm::beancount)
    writeBooks(
        books,
        beancountStyle(books, options.commodity.empty() ? std::string(defaultBeancountCurrency) : options.commodity),
        pieces);
  else
    writeBooks(books,
               journalStyle(books, options.commodity.empty() ? std::string() : journalCommodity(options.commodity)),
               pieces);
  if (!pieces.finish()) {
    showMessage(err, "accounts export: the output could not be written whole, so it is not the household's books.\n");
    return notPrinted;
  }
  noteWhatWasBooked(books, options.form, err);
  return printed;
}

}  // namespace

int runExport(Disk& disk, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
              const OutputKind& outKind) {
  const ExportOptionsRead read = readExportOptions(arguments);
  if (!read.error.empty()) {
    showMessage(err, "accounts export: " + read.error + "\n");
    return badOptions;
  }
  const ExportOptions& options = read.options;
  if (options.help) {
    out << exportUsage << std::flush;
    return out ? printed : notPrinted;
  }
  err << pendingChangeNote("this export");
  try {
    return exportBooks(disk, options, out, err, outKind);
  } catch (const std::bad_alloc&) {
    // Pairing the transfers and the types' accounts hold more than the ledgers' lines.
    out.flush();
    showMessage(err, "accounts export: there is " +
                         notEnoughMemoryFor("the books of " + currentLedgerPath + " and " + savingsLedgerPath) +
                         ", so they are not exported whole.\n");
    return notPrinted;
  }
}
