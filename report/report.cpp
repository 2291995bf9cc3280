/*
 * Carries out the report command, from its arguments to its exit status. runReport reads the
 * options and answers help or a usage error without touching the ledger; otherwise reportOn fills
 * a month grid from one consistent reading, settles the window of months and prints CSV or a
 * screen grid. Warnings and refusals go to err, so that out carries only the report and its own
 * notes.
 */
#include "report/report.h"

#include <new>

#include "files/file_replace.h"
#include "files/one_moment.h"
#include "ledger/exact_ledger.h"
#include "ledger/record_file_load.h"
#include "report/month_grid.h"
#include "report/report_options.h"
#include "report/report_text.h"
#include "terminal/message.h"
#include "terminal/pending_note.h"

namespace {

constexpr int printed = 0;
constexpr int notPrinted = 1;
constexpr int badOptions = 2;

// The months asked for, or by default every month from the first to the
// latest that holds a transaction.
MonthWindow windowOf(const ReportOptions& options, MonthWindow held) {
  // With 24290 as the latest month, 3 months give 24288 to 24290. The window may start before the
  // first transaction, and max keeps a large count from going below month 0.
  if (options.months) return MonthWindow{std::max(0, held.last - *options.months + 1), held.last};
  return MonthWindow{options.from.value_or(held.first), options.to.value_or(held.last)};
}

// The report of the ledger the options name, read at one moment, on `out`.
int reportOn(Disk& disk, const ReportOptions& options, std::ostream& out, std::ostream& err,
             const OutputKind& outKind) {
  MonthGridBuilder builder(options.person);
  std::optional<FileProblem> problem;
  const std::string paths[] = {options.path};
  const MomentReading moment = readAtOneMoment(disk, paths, [&] {
    // Starting afresh inside the reading keeps a repeated one from counting transactions twice.
    builder = MonthGridBuilder(options.person);
    problem = readExactLedger(disk, options.path, [&](const ExactRecord& record) { builder.add(record); }).asOptional();
  });
  if (moment.outcome != MomentRead::whole) {
    err << notOfOneMomentMessage(moment, "accounts report", "nothing was reported", outKind.charset);
    return notPrinted;
  }
  if (couldNotBeRead(problem)) {
    showMessage(err, outKind.charset, "accounts report: " + problem->describe() + ".\n");
    return notPrinted;
  }
  // Any other problem only brings a warning, and the records added so far are still reported.
  if (problem)
    showMessage(err, outKind.charset,
                "Warning: " + problem->describe() + ". " + damagedFileNote(*problem, "counted") + "\n");
  const MonthGrid& grid = builder.finish();
  const auto held = monthsHeld(grid);
  const bool windowGiven = options.months || options.from || options.to;
  // With both ends given, a ledger without dated transactions still gets its grid. In that case
  // windowOf takes nothing from held, so the default window passed below has no effect.
  if (!held && !(options.from && options.to)) {
    showMessage(err, outKind.charset,
                "accounts report: " + options.path + " holds no dated transactions" +
                    (options.person ? " of that person" : "") + " to report.\n");
    return notPrinted;
  }
  const MonthWindow window = windowOf(options, held.value_or(MonthWindow{}));
  // Besides a reversed pair, this catches a single end outside the months held, such as --from
  // 2024-05 when the latest transaction is in 2024-03.
  if (window.first > window.last) {
    showMessage(
        err, outKind.charset,
        "accounts report: no month lies between " + monthText(window.first) + " and " + monthText(window.last) + ".\n");
    return notPrinted;
  }

  // Said alike by the export, which goes by the same reading of a date.
  if (grid.undated > 0)
    showMessage(err, outKind.charset,
                "Note: " + countedText(grid.undated, "transaction", "transactions") + " without a calendar date " +
                    (grid.undated == 1 ? "is" : "are") + " left out.\n");
  if (options.csv) {
    // The switch must come before the first byte of the CSV, or its line ends could be altered.
    outKind.writeUnchanged();
    writeCsv(out, reportTable(grid, window), terminalReading(outKind));
  } else {
    // On screen, the most recent months whose grid fits a line, at least one.
    const ReportTable table = reportTable(
        grid, windowGiven ? window : MonthWindow{fittedFirstMonth(grid, window, outKind.charset), window.last});
    writeGrid(out, table, outKind.charset);
    // The difference is 0 when the options gave the window. By default, a window from 24280 with a
    // grid from 24288 reports 8 earlier months left out.
    if (const auto left = static_cast<std::int64_t>(table.months.front() - window.first); left > 0)
      showMessage(out, outKind.charset,
                  countedText(left, "earlier month is", "earlier months are") +
                      " left out; --months, --from or --csv shows " + (left == 1 ? "it" : "them") + ".\n");
    if (options.chart || outKind.isTerminal) out << '\n' << chartText(grid, table, outKind.charset == Charset::utf8);
  }
  out.flush();
  return printed;
}

}  // namespace

int runReport(Disk& disk, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
              const OutputKind& outKind) {
  const OptionsRead read = readReportOptions(arguments);
  if (read.failed()) {
    showMessage(err, outKind.charset,
                "accounts report: " + read.failure() + ".\naccounts report --help lists the options.\n");
    return badOptions;
  }
  const ReportOptions& options = read.value();
  if (options.help) {
    out << reportUsage;
    return printed;
  }
  try {
    return reportOn(disk, options, out, err, outKind);
  } catch (const std::bad_alloc&) {
    // Part of the report may already be in out; flushing it first puts the message after it where
    // both streams share a screen.
    out.flush();
    showMessage(err, outKind.charset,
                "accounts report: there is " + notEnoughMemoryFor("the report of " + options.path) +
                    ", so it is not printed whole.\n");
    return notPrinted;
  }
}
