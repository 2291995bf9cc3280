/*
 * Answers the `accounts monthly` command, which lists the standing monthly transactions, adds one
 * or stops one, and gives back the exit status. The words are split first, and the first operand
 * picks the path. Listing takes no lock and shows what it can of a damaged list. The two changes
 * go through the same steps in the same order: check the typed words, open for change with the
 * lock taker, load the list, save it and report. A refusal on the way returns before the save,
 * with its message on `err`.
 */
#include "monthly/monthly_command.h"

#include <charconv>
#include <optional>
#include <string>

#include "files/one_moment.h"
#include "ledger/amount_format.h"
#include "ledger/exact_decimal.h"
#include "ledger/ledger_total.h"
#include "ledger/monthly_list.h"
#include "ledger/record_fields.h"
#include "ledger/record_file_load.h"
#include "terminal/change_command.h"
#include "terminal/command_words.h"
#include "terminal/keyboard_answers.h"
#include "terminal/message.h"
#include "terminal/pending_note.h"

// Every line fits a 79-column console; the descriptions start in one column.
const std::string_view monthlyUsage =
    "Usage: accounts monthly [add TYPE WHO AMOUNT | stop N]\n"
    "The standing monthly transactions, which each start of the menu posts to\n"
    "the current account once for every month since the last start.\n"
    "\n"
    "  (nothing)               list them, numbered, with their sum per month\n"
    "  add TYPE WHO AMOUNT     add one, such as: add Rent A -450 (WHO: 1 byte)\n"
    "  stop N                  remove number N; the rest are numbered 1, 2, 3 ...\n"
    "  --help                  this text\n"
    "\n"
    "Exit status: 0 when done, 1 when a file stands in the way (damaged,\n"
    "unreadable, or the accounts open elsewhere), 2 for a usage error or a\n"
    "refused answer. Nothing is written unless it is 0.\n";

namespace {

constexpr std::string_view command = "accounts monthly";
constexpr std::string_view entry = "monthly transaction";

// These widths match the table's heading: "Num" and two spaces make 5, "Type" and eleven spaces
// 15, "Who" and one space 4. A change to one needs the same change in the other.
constexpr std::size_t numberWidth = 5;
constexpr std::size_t typeWidth = 15;
constexpr std::size_t whoWidth = 4;

// Pads by the columns the word takes on the console, not by its bytes, as the two can differ with
// the charset. A word that fills its column or more is neither cut nor followed by a space.
void appendColumn(std::string& line, std::string_view word, std::size_t width, Charset charset) {
  line += shownText(word, charset);
  const std::size_t columns = shownColumns(word, charset);
  // The test comes first because the subtraction is unsigned: a word wider than its column would
  // otherwise ask for an enormous run of spaces.
  if (columns < width) line.append(width - columns, ' ');
}

// An entry's line as the list shows it, numbered by its place.
std::string entryRow(std::size_t place, const MonthlyRecord& record, Charset charset) {
  std::string line;
  appendColumn(line, std::to_string(place), numberWidth, charset);
  appendColumn(line, record.type.view(), typeWidth, charset);
  // The who-code is a single char with no terminator, so it is viewed in place with length 1.
  appendColumn(line, std::string_view(&record.who, 1), whoWidth, charset);
  line += formatAmount(record.amount);
  line += '\n';
  return line;
}

// An entry as a message names it: its number, type, who-code and amount.
std::string entryText(std::size_t place, const MonthlyRecord& record) {
  // The place is given apart from the record, so that a message names an entry by its row in the
  // list whatever number the record itself carries.
  return std::to_string(place) + " " + shownText(record.type.view()) + " " +
         shownText(std::string_view(&record.who, 1)) + " " + formatAmount(record.amount);
}

int refuse(std::ostream& err, Charset charset, const std::string& why) {
  return refuseWords(err, charset, command, why);
}

int listEntries(Disk& disk, std::ostream& out, std::ostream& err, Charset charset) {
  MonthlyListLoad list;
  const std::string paths[] = {monthlyListPath};
  // The reading assigns the whole list, so nothing of an earlier reading would remain if it ran
  // again.
  const MomentReading moment = readAtOneMoment(disk, paths, [&] { list = loadMonthlyList(disk, monthlyListPath); });
  if (moment.outcome != MomentRead::whole) {
    err << notOfOneMomentMessage(moment, command, "nothing was listed", charset);
    return commandFileInTheWay;
  }
  if (list.couldNotBeRead()) {
    showMessage(err, charset, std::string(command) + ": " + list.problem->describe() + ".\n");
    return commandFileInTheWay;
  }
  // Only a list that is empty and undamaged is said to hold nothing. One whose damage left no
  // records goes on to the table, so that its warning is still given.
  if (list.records.empty() && !list.problem) {
    showMessage(out, charset, "There are no standing monthly transactions in " + monthlyListPath + ".\n");
    return answerWritten(out);
  }
  std::string table = "Num  Type           Who Amount\n";
  ExactSum sum;
  for (std::size_t i = 0; i < list.records.size(); ++i) {
    table += entryRow(i + 1, list.records[i], charset);
    // Added in the same pass that makes the rows, so the sum covers exactly the entries shown.
    addShownAmount(sum, list.records[i].amount);
  }
  out << table;
  showMessage(out, charset, "Each month they add up to " + sum.value().amountText() + ".\n");
  // The warning goes to `err` after the table, which keeps `out` to the list alone when it is
  // redirected.
  if (list.problem)
    showMessage(err, charset,
                "Warning: " + list.problem->describe() + ". " + damagedFileNote(*list.problem, "shown") + "\n");
  return answerWritten(out);
}

// The list to change, or nullopt when it stands in the way (said on `err`).
std::optional<MonthlyList> listToChange(Disk& disk, std::ostream& err, Charset charset) {
  MonthlyListLoad list = loadMonthlyList(disk, monthlyListPath);
  // Any problem refuses the change, even when some records were read: a list saved from those
  // alone would lack whatever followed the damage. The move is spelled out because returning a
  // member would copy it.
  if (!list.problem) return std::move(list.records);
  showMessage(err, charset,
              std::string(command) + ": " + list.problem->describe() +
                  ". No monthly transaction can be changed until it is mended.\n");
  return std::nullopt;
}

// Turns the result of a save into its message and exit status. Callers build both texts as
// arguments beside the save itself, in no fixed order, so neither text may depend on the save
// having run.
int saved(const ChangeResult& result, std::ostream& out, std::ostream& err, Charset charset,
          const std::string& whatWasDone, const std::string& notDone) {
  if (result.failed()) {
    showMessage(
        err, charset,
        std::string(command) + ": " + result.problem().describe() + afterFailedChange(result.problem(), notDone));
    return commandFileInTheWay;
  }
  showMessage(out, charset, whatWasDone);
  return commandDone;
}

int addEntry(Host& host, std::span<const std::string_view> answers, std::ostream& out, std::ostream& err,
             const OutputKind& outKind, LockTaker takeLock) {
  const Charset charset = outKind.charset;
  if (answers.size() != 3)
    return refuse(err, charset, "add takes three words, TYPE WHO AMOUNT, not " + std::to_string(answers.size()));
  // Checked before the lock is taken and the list is read, so a mistyped answer is refused without
  // touching the file.
  const auto answered = checkEntryAnswers<1>(answers[0], answers[1], answers[2], entry, charset);
  if (!answered.value) {
    showMessage(err, charset, std::string(command) + ": " + answered.refusal + "\n");
    return commandRefused;
  }
  if (!openForChange(host.disk, takeLock, err, charset, command)) return commandFileInTheWay;
  showMessage(err, charset, noAccountsNoticeHere(host.disk));
  const auto list = listToChange(host.disk, err, charset);
  if (!list) return commandFileInTheWay;
  // The new number is the entry's position: after three entries it is 4, whatever numbers they
  // carry. `front()` needs a who-code that is not empty, which the check above has to ensure.
  const MonthlyRecord record{static_cast<std::int32_t>(list->size()) + 1, answered.value->type,
                             answered.value->who.view().front(), answered.value->amount.value};
  const auto note = recordedAmountNote(answered.value->amount);
  return saved(
      saveMonthlyList(host.disk, monthlyListPath, *list, record, "accounts monthly add"), out, err, charset,
      "Added to " + monthlyListPath + ": " + entryText(list->size() + 1, record) + "\n" + (note ? *note + "\n" : ""),
      "the monthly transaction was not added");
}

// What a stop leaves, as its message says it.
std::string restNumbered(std::size_t left) {
  if (left == 0) return "No standing monthly transaction is left.\n";
  if (left == 1) return "The one left is number 1.\n";
  return "The rest are numbered 1 to " + std::to_string(left) + ".\n";
}

// The whole word must be a number of 1 or more: "2" gives 2, while "2x", "+2", "-2", an empty word
// and a number too large for the type give nullopt. Zero is refused too, since entries count from
// 1 and the caller subtracts 1 to index.
std::optional<std::size_t> entryNumber(std::string_view text) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

int stopEntry(Host& host, std::span<const std::string_view> operands, std::ostream& out, std::ostream& err,
              const OutputKind& outKind, LockTaker takeLock) {
  const Charset charset = outKind.charset;
  if (operands.size() != 1)
    return refuse(err, charset, "stop takes one number N, not " + std::to_string(operands.size()) + " words");
  const auto number = entryNumber(operands[0]);
  if (!number)
    return refuse(err, charset, "stop takes the number of an entry, such as 2, not " + quotedWord(operands[0]));
  if (!openForChange(host.disk, takeLock, err, charset, command)) return commandFileInTheWay;
  auto list = listToChange(host.disk, err, charset);
  if (!list) return commandFileInTheWay;
  // Can only be checked once the list is loaded, and must be before it is indexed. With three
  // entries, 4 is refused; with none, every number is.
  if (*number > list->size()) {
    showMessage(err, charset,
                std::string(command) + ": there is no entry " + std::to_string(*number) + ": " + monthlyListPath +
                    " holds " + countedText(static_cast<std::int64_t>(list->size()), "entry", "entries") +
                    "; nothing was stopped.\n");
    return commandRefused;
  }
  // Taken before the erase, after which this place holds the next entry or none.
  const std::string stopped = entryText(*number, (*list)[*number - 1]);
  list->erase(list->begin() + static_cast<std::ptrdiff_t>(*number - 1));
  // Closes the gap in the numbers: when 2 of four entries is stopped, the old 3 and 4 become 2 and
  // 3.
  for (std::size_t i = 0; i < list->size(); ++i) (*list)[i].number = static_cast<std::int32_t>(i + 1);
  return saved(saveMonthlyList(host.disk, monthlyListPath, *list, "accounts monthly stop " + std::to_string(*number)),
               out, err, charset, "Stopped in " + monthlyListPath + ": " + stopped + "\n" + restNumbered(list->size()),
               "nothing was stopped");
}

}  // namespace

int monthlyCommand(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
                   const OutputKind& outKind, LockTaker takeLock) {
  const CommandWords words = splitCommandWords(arguments);
  // Every option is looked at before help is given, so an unknown one is refused even beside a
  // help option.
  for (const std::string_view option : words.options) {
    if (!isHelpOption(option)) return refuse(err, outKind.charset, "unknown option " + quotedWord(option));
  }
  // Only help options are left here, and they win over any operands: nothing is listed or changed.
  if (!words.options.empty()) {
    out << monthlyUsage;
    return answerWritten(out);
  }
  if (words.operands.empty()) return listEntries(host.disk, out, err, outKind.charset);
  const std::string_view action = words.operands.front();
  // There is at least one operand by now, so dropping the first is valid. The span refers to
  // `words`, which outlives the calls below.
  const auto rest = std::span(words.operands).subspan(1);
  if (action == "add") return addEntry(host, rest, out, err, outKind, takeLock);
  if (action == "stop") return stopEntry(host, rest, out, err, outKind, takeLock);
  return refuse(err, outKind.charset, "it takes add or stop, not " + quotedWord(action));
}

int runMonthly(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
               const OutputKind& outKind) {
  return monthlyCommand(host, arguments, out, err, outKind, lockInstance);
}
