/*
 * Parses the options, loads one ledger at one moment and prints the matching rows with their total
 * through the pager. The filter is asked about records while the table is printed and counts the
 * undated ones as it goes, so the notes on the error stream come after the table.
 */
#include "console/list_command.h"

#include <optional>
#include <string>

#include "files/one_moment.h"
#include "ledger/record_file_load.h"
#include "ledger/transaction_ledger.h"
#include "report/month_grid.h"
#include "terminal/command_words.h"
#include "terminal/message.h"
#include "terminal/pager.h"
#include "terminal/pending_note.h"
#include "terminal/separators.h"
#include "terminal/transaction_table.h"

// Every line fits a 79-column console; the descriptions start in one column.
const std::string_view listUsage =
    "Usage: accounts list [options]\n"
    "Lists the transactions that match, in the table of the menu's views, with\n"
    "their total, exactly. On a terminal a long list goes through $PAGER (less\n"
    "when it is not set).\n"
    "\n"
    "  --account current|savings\n"
    "                     the ledger listed; current by default\n"
    "  --from YYYY-MM     the first month listed\n"
    "  --to YYYY-MM       the last month listed\n"
    "  --who t|w|A        only the account holder's (t), the wife's (w) or the\n"
    "                     automatic (A) transactions, by the who-code's first letter\n"
    "  --type TYPE        only the transactions of that type, such as food\n"
    "  --help             this text\n"
    "\n"
    "Exit status: 0 when listed, 1 when the ledger cannot be read, 2 for bad\n"
    "options.\n";

namespace {

constexpr std::string_view command = "accounts list";

struct ListOptions {
  std::string path = currentLedgerPath;
  std::optional<Month> from;
  std::optional<Month> to;
  std::optional<char> who;
  std::optional<std::string> type;
  bool help = false;
};

// Only these exact letters are accepted: T, W and a are refused here, although the filter later
// ignores case in the records.
std::optional<char> whoOf(std::string_view text) {
  if (text == "t" || text == "w" || text == "A") return text.front();
  return std::nullopt;
}

std::optional<std::string> typeOf(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

// Returns the reason for a refusal, or empty text. The option for the ledger goes through a local
// optional, and the default path is filled in after the loop.
std::string readListOptions(std::span<const std::string_view> arguments, ListOptions& options) {
  std::optional<std::string> path;
  std::string error = readEachOption(arguments, [&](std::string_view argument, const auto& valued) -> std::string {
    if (isHelpOption(argument)) {
      options.help = true;
      return {};
    }
    if (argument == "--account") return valued(path, ledgerNamed, "current or savings");
    if (argument == "--from") return valued(options.from, monthOfText, "a month YYYY-MM from 2000-01 to 2099-12");
    if (argument == "--to") return valued(options.to, monthOfText, "a month YYYY-MM from 2000-01 to 2099-12");
    if (argument == "--who") return valued(options.who, whoOf, "t, w or A");
    if (argument == "--type") return valued(options.type, typeOf, "a type, such as food");
    if (argument.starts_with("-")) return "unknown option " + quotedWord(argument);
    return "it takes only options, not the word " + quotedWord(argument);
  });
  options.path = path.value_or(currentLedgerPath);
  // Checked after the loop, so the two options may come in either order. Equal months are allowed
  // and list that one month.
  if (error.empty() && options.from && options.to && *options.from > *options.to)
    error = "--from " + monthText(*options.from) + " comes after --to " + monthText(*options.to);
  return error;
}

// What the options keep, and how many transactions they left out for want of
// a calendar date when a month was asked for.
struct ListFilter {
  // A reference, so the options must outlive the filter.
  const ListOptions& options;
  std::int64_t undated = 0;

  // The date is tested last, so undated counts only records that passed the who and type tests.
  bool keeps(const TransactionRecord& record) {
    if (options.who) {
      const std::string_view who = record.who.view();
      // An empty who-code gives a null character, which matches none of the letters.
      const char first = who.empty() ? '\0' : who.front();
      // Setting bit 0x20 makes an ASCII letter lower case: A (0x41) becomes a (0x61), and t stays
      // t. The next line accepts that letter or its capital, so --who t keeps codes starting with
      // t or T.
      const char lower = static_cast<char>(*options.who | 0x20);
      if (first != lower && first != static_cast<char>(lower - 'a' + 'A')) return false;
    }
    if (options.type && record.type.view() != *options.type) return false;
    if (!options.from && !options.to) return true;
    const auto month = monthOfDate(record.date.view());
    if (!month) {
      ++undated;
      return false;
    }
    // A missing end falls back to the record's own month, which always passes. With only --from
    // 2024-03, a record of 2024-05 is compared with 2024-03 and then with itself.
    return *month >= options.from.value_or(*month) && *month <= options.to.value_or(*month);
  }
};

int listOn(Disk& disk, const ListOptions& options, std::ostream& out, std::ostream& err, const OutputKind& outKind) {
  LedgerLoad ledger;
  const std::string paths[] = {options.path};
  const MomentReading moment = readAtOneMoment(disk, paths, [&] { ledger = loadLedger(disk, options.path); });
  if (moment.outcome != MomentRead::whole) {
    err << notOfOneMomentMessage(moment, command, "nothing was listed", outKind.charset);
    return commandFileInTheWay;
  }
  // Only a ledger that could not be read at all ends here. One with a problem but with usable
  // records is still listed, and the warning follows at the end.
  if (ledger.couldNotBeRead()) {
    showMessage(err, outKind.charset, std::string(command) + ": " + ledger.problem->describe() + ".\n");
    return commandFileInTheWay;
  }
  // Lives outside the callback, which captures it by reference, so its count is still there once
  // the table is written.
  ListFilter filter{options};
  writePaged(out, outKind, [&](std::ostream& shown) {
    printTableTop(shown);
    const ExactDecimal total = printTableRows(shown, outKind.charset, ledger.records,
                                              [&](const TransactionRecord& record) { return filter.keeps(record); });
    shown << tableSeparator;
    showMessage(shown, outKind.charset, "The total is: " + total.amountText() + "\n");
  });
  // The count is complete only after writePaged() has run the callback. The note goes to err,
  // which keeps it out of a table sent to a file.
  if (filter.undated > 0)
    showMessage(err, outKind.charset,
                "Note: " + countedText(filter.undated, "transaction", "transactions") + " without a calendar date " +
                    (filter.undated == 1 ? "is" : "are") + " left out.\n");
  if (ledger.problem)
    showMessage(err, outKind.charset,
                "Warning: " + ledger.problem->describe() + ". " + damagedFileNote(*ledger.problem, "shown") + "\n");
  return commandDone;
}

}  // namespace

int runList(Disk& disk, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
            const OutputKind& outKind) {
  ListOptions options;
  const std::string error = readListOptions(arguments, options);
  // An error is looked at before help, so a bad option found beside --help is refused.
  if (!error.empty()) {
    showMessage(err, outKind.charset,
                std::string(command) + ": " + error + ".\n" + std::string(command) + " --help lists the options.\n");
    return commandRefused;
  }
  if (options.help) {
    out << listUsage;
    return commandDone;
  }
  return listOn(disk, options, out, err, outKind);
}
