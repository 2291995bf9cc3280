/*
 * Turns the arguments of export into options or into one line saying why they do not read. The
 * arguments are walked once, up to the first error, and what depends on two options together is
 * checked afterwards. The commodity is kept bare; quoting it for the journal is a separate step.
 */
#include "export/export_options.h"

#include "export/beancount_names.h"
#include "text/quoted_word.h"

const std::string_view exportUsage =
    "Usage: accounts export [options]\n"
    "Prints current.txt and savings.txt as one journal for hledger and Ledger,\n"
    "with every amount exact.\n"
    "\n"
    "  --csv              one CSV row per transaction of both files instead\n"
    "  --beancount        a Beancount file instead\n"
    "  --commodity CODE   put CODE after every amount: 1 to 24 letters, digits\n"
    "                     and ' . _ -, but not h, m or s (Ledger's units of\n"
    "                     time); for Beancount a currency it takes (2 to 24\n"
    "                     capitals, digits and ' . _ -, a capital first), XXX\n"
    "                     when none is given\n"
    "  --help             this text\n"
    "\n"
    "Exit status: 0 when the books were printed, 1 when a file could not be read\n"
    "or the output could not be written, 2 for bad options.\n";

namespace {

// The usage text and the error message state this limit as a plain 24 too, so all three change
// together.
constexpr std::size_t longestCommodity = 24;

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool commodityCharacter(char c) {
  return isLetter(c) || (c >= '0' && c <= '9') || std::string_view("'._-").find(c) != std::string_view::npos;
}

bool validCommodity(std::string_view code) {
  if (code.empty() || code.size() > longestCommodity) return false;
  for (const char c : code)
    if (!commodityCharacter(c)) return false;
  return true;
}

// Ledger reads these as units of time, quoted or not, and turns minutes and
// seconds into hours: 2354.5 m would show as 39.24h.
bool ledgerTimeUnit(std::string_view code) { return code == "h" || code == "m" || code == "s"; }

}  // namespace

std::string journalCommodity(std::string_view code) {
  // One character that is no letter is enough: EUR stays bare, US.D gets quotes. Nothing inside is
  // escaped, which holds because validCommodity lets no double quote through.
  for (const char c : code)
    if (!isLetter(c)) return '"' + std::string(code) + '"';
  return std::string(code);
}

ExportOptionsRead readExportOptions(std::span<const std::string_view> arguments) {
  ExportOptions options;
  std::string error;  // one line without its line end
  bool formGiven = false;
  bool commodityGiven = false;
  for (std::size_t i = 0; i < arguments.size() && error.empty(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help") {
      // The loop goes on, so --help followed by an unknown option is still an error.
      options.help = true;
    } else if (argument == "--csv" || argument == "--beancount") {
      if (formGiven) error = "give one of --csv and --beancount, once";
      formGiven = true;
      options.form = argument == "--csv" ? ExportForm::csv : ExportForm::beancount;
    } else if (argument == "--commodity") {
      // The test for a following argument has to come before ++i, which steps onto the code so
      // that the loop does not read it as an option of its own.
      if (commodityGiven) {
        error = "--commodity is given twice";
      } else if (i + 1 == arguments.size()) {
        error = "--commodity needs a code";
      } else if (!validCommodity(arguments[++i])) {
        error = "--commodity takes 1 to 24 letters, digits and ' . _ -";
      } else if (ledgerTimeUnit(arguments[i])) {
        error = "--commodity takes no h, m or s: Ledger reads them as time";
      }
      commodityGiven = true;
      options.commodity = arguments[i];
    } else {
      error = "unknown option " + quotedWord(argument) + " (see --help)";
    }
  }
  // Waits until all arguments are read, since --beancount may come after --commodity. Without a
  // code there is nothing to check.
  if (error.empty() && options.form == ExportForm::beancount && commodityGiven && !beancountCurrency(options.commodity))
    error = "Beancount takes no such currency (see accounts export --help)";
  if (!error.empty()) return ExportOptionsRead(std::move(error));
  return ExportOptionsRead(std::move(options));
}
