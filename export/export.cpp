/*
 * Runs the export command: reads the options, reads both ledgers as of one moment, and writes the
 * books as CSV, a Beancount file or a journal. runExport handles the options, the help and running
 * out of memory; exportBooks does the reading and writing. The books go to out while notes and
 * refusals go to err, so redirected output is not mixed with messages.
 */
#include "export/export.h"

#include <new>

#include "export/beancount_names.h"
#include "export/csv_rows.h"
#include "export/export_options.h"
#include "export/household_books.h"
#include "export/journal_text.h"
#include "files/one_moment.h"
#include "ledger/ledger_paths.h"
#include "terminal/message.h"
#include "terminal/pending_note.h"

namespace {

// The exit statuses. 1 covers both a refusal before any output and output that broke off partway.
constexpr int printed = 0;
constexpr int notPrinted = 1;
constexpr int badOptions = 2;

// The notes on standard error about what the books hold that the files did
// not say in so many words.
void noteWhatWasBooked(const HouseholdBooks& books, ExportForm form, std::ostream& err, Charset charset) {
  // CSV rows name no account on the other side, so the note on unpaired halves is for the journals
  // alone.
  if (books.unpairedHalves > 0 && form != ExportForm::csv)
    showMessage(err, charset,
                "Note: " + countedText(books.unpairedHalves, "unpaired transfer half", "unpaired transfer halves") +
                    (books.unpairedHalves == 1 ? " goes" : " go") + " to " +
                    std::string(form == ExportForm::beancount ? beancountUnpairedAccount : unpairedAccount) + ".\n");
  // CSV drops undated transactions while the journals keep them as comments, and the wording
  // follows form and number: one is left as a comment, two are left as comments.
  if (books.undated > 0)
    showMessage(err, charset,
                "Note: " + countedText(books.undated, "transaction", "transactions") + " without a calendar date " +
                    (books.undated == 1 ? "is" : "are") +
                    (form == ExportForm::csv ? " left out.\n"
                     : books.undated == 1    ? " left as a comment.\n"
                                             : " left as comments.\n"));
}

}  // namespace

namespace {

// The books of both ledgers, read at one moment, in the form asked for, on `out`.
int exportBooks(Disk& disk, const ExportOptions& options, std::ostream& out, std::ostream& err,
                const OutputKind& outKind) {
  BooksRead booksRead;
  const std::string paths[] = {currentLedgerPath, savingsLedgerPath};
  const MomentReading moment =
      readAtOneMoment(disk, paths, [&] { booksRead = readHouseholdBooks(disk, currentLedgerPath, savingsLedgerPath); });
  // Ledgers read at different moments could give books that never existed, so this is tested
  // before anything in booksRead is used.
  if (moment.outcome != MomentRead::whole) {
    err << notOfOneMomentMessage(moment, "accounts export", "nothing was exported", outKind.charset);
    return notPrinted;
  }
  if (booksRead.problem) {
    showMessage(err, outKind.charset,
                "accounts export: " + booksRead.problem->describe() + ". Nothing was exported.\n");
    return notPrinted;
  }
  const HouseholdBooks& books = booksRead.books;
  outKind.writeUnchanged();
  // The CSV escapes its fields itself; the journals' words are escaped for
  // any terminal but one of a single-byte charset (journalWord).
  const std::optional<Charset> terminal = terminalReading(outKind);
  OutputPieces pieces(out,
                      options.form != ExportForm::csv && terminal == Charset::singleByte ? terminal : std::nullopt);
  // An empty commodity means no extra column in the CSV, the default currency for Beancount, and
  // an empty commodity in the journal's style.
  if (options.form == ExportForm::csv)
    writeCsv(books, options.commodity, terminal, pieces);
  else if (options.form == ExportForm::beancount)
    writeBooks(
        books,
        beancountStyle(books, options.commodity.empty() ? std::string(defaultBeancountCurrency) : options.commodity),
        pieces);
  else
    writeBooks(books,
               journalStyle(books, options.commodity.empty() ? std::string() : journalCommodity(options.commodity)),
               pieces);
  // finish comes before the notes, so a failed write reports just the failure; what already went
  // out stays there.
  if (!pieces.finish()) {
    showMessage(err, outKind.charset,
                "accounts export: the output could not be written whole, so it is not the household's books.\n");
    return notPrinted;
  }
  noteWhatWasBooked(books, options.form, err, outKind.charset);
  return printed;
}

}  // namespace

int runExport(Disk& disk, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
              const OutputKind& outKind) {
  const ExportOptionsRead read = readExportOptions(arguments);
  if (read.failed()) {
    showMessage(err, outKind.charset, "accounts export: " + read.failure() + "\n");
    return badOptions;
  }
  const ExportOptions& options = read.value();
  if (options.help) {
    out << exportUsage << std::flush;
    // The flush before this lets a failed write show in the stream's state.
    return out ? printed : notPrinted;
  }
  try {
    return exportBooks(disk, options, out, err, outKind);
  } catch (const std::bad_alloc&) {
    // Pairing the transfers and the types' accounts hold more than the ledgers' lines.
    out.flush();
    // Memory may run out after part of the books was written, so out is flushed before this
    // message, and the status marks the output as incomplete.
    showMessage(err, outKind.charset,
                "accounts export: there is " +
                    notEnoughMemoryFor("the books of " + currentLedgerPath + " and " + savingsLedgerPath) +
                    ", so they are not exported whole.\n");
    return notPrinted;
  }
}
