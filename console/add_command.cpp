/*
 * Runs the add command from its words to the saved ledger line. The words are split into options
 * and answers, the options fill an AddRequest, and the three answers become a record that still
 * lacks its number and date. Only when all of that is accepted is the lock taken and the ledger
 * loaded; addTo then numbers and dates the record, saves it and prints it. A refusal ends the
 * command at the step that finds it, with one message on the error stream and an exit status that
 * tells bad words from a file in the way.
 */
#include "console/add_command.h"

#include <optional>
#include <string>
#include <vector>

#include "console/program.h"
#include "ledger/calendar_date.h"
#include "ledger/record_fields.h"
#include "ledger/transaction_ledger.h"
#include "ledger/two_digit_year.h"
#include "terminal/change_command.h"
#include "terminal/command_words.h"
#include "terminal/keyboard_answers.h"
#include "terminal/message.h"

// Every line fits a 79-column console; the descriptions start in one column.
const std::string_view addUsage =
    "Usage: accounts add [--savings] [--date YYYY-MM-DD] TYPE WHO AMOUNT\n"
    "Adds one transaction to the current account, or to savings, numbered on\n"
    "from the file's transactions and dated today, as option 3 of the menu does.\n"
    "\n"
    "  TYPE               one word of up to 9 bytes, such as food or Interest\n"
    "  WHO                t (the account holder), w (the wife) or A; at most 4 bytes\n"
    "  AMOUNT             a number with a point, - for money going out: -45.50\n"
    "  --savings          add to savings.txt instead of current.txt\n"
    "  --date YYYY-MM-DD  the day, from 2000-01-01 up to today; today by default\n"
    "  --help             this text\n"
    "\n"
    "Exit status: 0 when added, 1 when a file stands in the way (damaged,\n"
    "unreadable, or the accounts open elsewhere), 2 for a usage error or a\n"
    "refused answer. Nothing is written unless it is 0.\n";

namespace {

// Heads the messages on the error stream and is also passed on with the lock and the save as the
// name of what is making the change.
constexpr std::string_view command = "accounts add";
constexpr std::string_view entry = "transaction";

struct AddRequest {
  std::string path = currentLedgerPath;
  // Empty means today. It also marks whether --date has been met already.
  std::optional<CalendarDate> date;
  bool help = false;
};

// Why a day cannot be a transaction's, if it cannot.
std::optional<std::string> dayRefusal(std::string_view text, const std::optional<CalendarDate>& day,
                                      CalendarDate today) {
  const std::string given = "--date " + quotedWord(text);
  // This test comes first because the two after it look inside day. The order also picks the
  // message: 2150-01-01 is told about the range of years, not that it lies after today. Today
  // itself is accepted.
  if (!day) return given + " is not a day of the calendar written YYYY-MM-DD";
  if (!hasTwoDigitYear(day->year))
    return given + " is not within 2000 to 2099, the years the files' two-digit years hold";
  if (*day > today) return given + " is after today, " + isoDateText(today);
  return std::nullopt;
}

// Reads the options into the request; the other words are the answers.
std::string readAddOptions(const CommandWords& words, AddRequest& request, CalendarDate today) {
  for (std::size_t i = 0; i < words.options.size(); ++i) {
    const std::string_view option = words.options[i];
    if (isHelpOption(option)) {
      request.help = true;
    } else if (option == "--savings") {
      request.path = savingsLedgerPath;
    } else if (option == "--date") {
      // An earlier --date has always left a day here, since one that gave none has already ended
      // the loop with its refusal.
      if (request.date) return "--date is given twice";
      if (i + 1 >= words.options.size()) return "--date needs a value: a day YYYY-MM-DD";
      // Steps over the value, so that the next turn of the loop does not take it for an option. It
      // stands right after --date because splitCommandWords was told that this option has a value.
      const std::string_view value = words.options[++i];
      request.date = calendarDateOfIso(value);
      if (const auto refusal = dayRefusal(value, request.date, today)) return *refusal;
    } else {
      return "unknown option " + quotedWord(option);
    }
  }
  // An empty text means that the options were understood.
  return {};
}

// The transaction the answers make, without its number and date, and how
// its amount is recorded; or why one of the answers is refused.
struct CheckedTransaction {
  // Empty exactly when an answer was refused; refusal then holds the reason.
  std::optional<TransactionRecord> record;
  std::string refusal;
  std::optional<std::string> amountNote;
};

CheckedTransaction checkedTransaction(std::span<const std::string_view> answers, Charset charset) {
  // Needs three answers, in the order type, who, amount; addCommand has counted them before the
  // call. The 4 is the byte limit of the who-code.
  const auto answered = checkEntryAnswers<4>(answers[0], answers[1], answers[2], entry, charset);
  if (!answered.value) return {{}, answered.refusal, {}};
  TransactionRecord record;
  record.type = answered.value->type;
  record.who = answered.value->who;
  record.amount = answered.value->amount.value;
  return {record, {}, recordedAmountNote(answered.value->amount)};
}

int addTo(Host& host, const AddRequest& request, TransactionRecord record, const std::optional<std::string>& note,
          std::ostream& out, std::ostream& err, Charset charset) {
  // Loaded with the lock already held, so the number below follows on from the records that the
  // save writes back.
  const LedgerLoad ledger = loadLedger(host.disk, request.path);
  if (ledger.problem) {
    showMessage(err, charset,
                std::string(command) + ": " + ledger.problem->describe() +
                    ". No transaction can be added until it is mended.\n");
    return commandFileInTheWay;
  }
  record.number = nextTransactionNumber(ledger.records);
  // A day given with --date wins over the host's date.
  record.date = *Word<8>::from(dateText(request.date.value_or(host.today())));
  // The new record is passed as a span of one, which refers to the local record and does not own
  // it; number and date must be set before this call.
  if (const ChangeResult saved = saveLedger(host.disk, request.path, ledger.records, std::span(&record, 1), command);
      saved.failed()) {
    showMessage(err, charset,
                std::string(command) + ": " + saved.problem().describe() +
                    afterFailedChange(saved.problem(), "the transaction was not added"));
    return commandFileInTheWay;
  }
  std::string line = recordLineText(record);
  // The last character goes because the message supplies the line end itself, then puts the note,
  // if there is one, on a line of its own.
  line.pop_back();
  showMessage(out, charset, "Added to " + request.path + ": " + line + "\n" + (note ? *note + "\n" : ""));
  return commandDone;
}

}  // namespace

int addCommand(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
               const OutputKind& outKind, LockTaker takeLock) {
  const CommandWords words = splitCommandWords(arguments, {"--date"});
  AddRequest request;
  std::string error = readAddOptions(words, request, host.today());
  // Help is answered before the words are counted, so --help needs no TYPE WHO AMOUNT. A mistake
  // in the options still comes first: --help with an unknown option is refused.
  if (request.help && error.empty()) {
    out << addUsage;
    return answerWritten(out);
  }
  // Counted only when the options were understood, so that the first mistake is the one reported.
  // Passing this test is what lets checkedTransaction index three answers.
  if (error.empty() && words.operands.size() != 3)
    error = "it takes three words, TYPE WHO AMOUNT, not " + std::to_string(words.operands.size());
  if (!error.empty()) return refuseWords(err, outKind.charset, command, error);
  // The answers are checked before the lock is asked for, so a refused answer gets its message
  // even while the accounts are open elsewhere.
  const CheckedTransaction transaction = checkedTransaction(words.operands, outKind.charset);
  if (!transaction.record) {
    showMessage(err, outKind.charset, std::string(command) + ": " + transaction.refusal + "\n");
    return commandRefused;
  }
  // Must come before addTo loads the ledger: a change still waiting to be completed could alter
  // the records that the new number is counted from.
  if (!openForChange(host.disk, takeLock, err, outKind.charset, command)) return commandFileInTheWay;
  // Written to the error stream, so that standard output carries just the added transaction and
  // its note.
  showMessage(err, outKind.charset, noAccountsNoticeHere(host.disk));
  return addTo(host, request, *transaction.record, transaction.amountNote, out, err, outKind.charset);
}

int runAdd(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
           const OutputKind& outKind) {
  // addCommand takes the lock as a parameter, so a caller can pass another one; this is the form
  // whose signature fits a Subcommand's run.
  return addCommand(host, arguments, out, err, outKind, lockInstance);
}
