/*
 * Turns a report command's words into a ReportOptions or one line of refusal. readReportOptions
 * gives readEachOption a lambda that handles one option at a time: a flag sets a bool, while a
 * valued option passes on a parser that gives nothing for a bad value. The first refusal ends the
 * reading. Rules that tie several options together are checked afterwards, so they hold whatever
 * order the options came in.
 */
#include "report/report_options.h"

#include <charconv>

#include "ledger/ledger_paths.h"
#include "terminal/command_words.h"
#include "text/quoted_word.h"

// Every line fits a 79-column console; the descriptions start in one column.
const std::string_view reportUsage =
    "Usage: accounts report [options]\n"
    "Sums the current account's transactions by type and month, exactly.\n"
    "\n"
    "  --months N         the N months up to the latest that holds a transaction\n"
    "  --from YYYY-MM     the first month shown\n"
    "  --to YYYY-MM       the last month shown\n"
    "  --who t|w          only the account holder's (t) or wife's (w) transactions\n"
    "  --account current|savings\n"
    "                     the ledger reported; current by default\n"
    "  --csv              the grid as CSV, every month unless a window is given\n"
    "  --chart            the chart of money out and in, also off a terminal\n"
    "  --help             this text\n"
    "\n"
    "Exit status: 0 when a grid is printed, 1 when none can be, 2 for bad options.\n";

namespace {

// Up to a hundred years of months.
constexpr int mostMonths = 1200;

std::optional<int> monthCount(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so 12x is refused by the end check; an
  // overflow or an empty text gives an error.
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > mostMonths) return std::nullopt;
  return value;
}

std::optional<char> personOf(std::string_view text) {
  if (text == "t" || text == "T") return 't';
  if (text == "w" || text == "W") return 'w';
  return std::nullopt;
}

}  // namespace

OptionsRead readReportOptions(std::span<const std::string_view> arguments) {
  ReportOptions options;
  // Kept apart from options.path because readOptionValue needs an optional to tell that --account
  // is given twice; the default is filled in only after the reading.
  std::optional<std::string> path;
  // One line without its line end.
  std::string error = readEachOption(arguments, [&](std::string_view argument, const auto& valued) -> std::string {
    // A flag given twice just sets its bool again, while the valued options below refuse a repeat.
    if (argument == "--csv" || argument == "--chart" || argument == "--help") {
      (argument == "--csv" ? options.csv : argument == "--chart" ? options.chart : options.help) = true;
      return {};
    }
    // The bound in this text is written by hand and must follow mostMonths.
    if (argument == "--months") return valued(options.months, monthCount, "a number of months from 1 to 1200");
    if (argument == "--from") return valued(options.from, monthOfText, "a month YYYY-MM from 2000-01 to 2099-12");
    if (argument == "--to") return valued(options.to, monthOfText, "a month YYYY-MM from 2000-01 to 2099-12");
    if (argument == "--who") return valued(options.person, personOf, "t or w");
    if (argument == "--account") return valued(path, ledgerNamed, "current or savings");
    return "unknown option " + quotedWord(argument);
  });
  options.path = path.value_or(currentLedgerPath);
  if (error.empty() && options.months && (options.from || options.to))
    error = "--months cannot be given with --from or --to";
  // Equal months pass and give a window of one month.
  if (error.empty() && options.from && options.to && *options.from > *options.to)
    error = "--from " + monthText(*options.from) + " comes after --to " + monthText(*options.to);
  if (!error.empty()) return OptionsRead(std::move(error));
  return OptionsRead(std::move(options));
}
