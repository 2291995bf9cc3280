/*
 * Turns a bank statement into new ledger lines in stages: the options become a request, the
 * statement and its rules are read, the books are loaded, a plan is made and shown, and only a
 * commit writes. Preview and commit share the loading and planning, so the same books give the
 * same table. They differ in how the reading is guarded: the preview reads its files at one
 * moment, the commit takes the lock first. A stage that fails ends the command with a message on
 * the error stream, so a later stage can rely on what the earlier ones produced.
 */
#include "console/import_command.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "files/file_read.h"
#include "files/file_replace.h"
#include "files/name_entry.h"
#include "files/one_moment.h"
#include "files/pending_list.h"
#include "import/import_plan.h"
#include "import/import_shown.h"
#include "import/statement_rows.h"
#include "ledger/imported_record.h"
#include "ledger/transaction_ledger.h"
#include "terminal/change_command.h"
#include "terminal/command_words.h"
#include "terminal/message.h"
#include "terminal/pending_note.h"

// Every line fits a 79-column console; the descriptions start in one column.
const std::string_view importUsage =
    "Usage: accounts import STATEMENT --rules RULES [--commit] [--also ROW,...]\n"
    "                      [--same ROW,...]\n"
    "Reads a bank statement (CSV) through its rules file and shows each row with\n"
    "what happens to it. Only with --commit are the new rows added to\n"
    "current.txt or savings.txt, numbered on, in one change with the record of\n"
    "imported rows, accounts.imported: a row imported before is never added again.\n"
    "\n"
    "  --rules RULES      the rules file: hledger's CSV rules, with the lines\n"
    "                     account current|savings, type WORD and who WORD\n"
    "  --commit           add the new rows; without it nothing is written\n"
    "  --also ROW,...     add these rows although they look like a line already\n"
    "                     in the books (\"may repeat #N\" in the table)\n"
    "  --same ROW,...     record these rows as that line, without adding them\n"
    "  --help             this text\n"
    "\n"
    "Exit status: 0 when shown or imported, 1 when the statement or a file stands\n"
    "in the way, 2 for a usage error. Nothing is written unless it is 0.\n";

namespace {

constexpr std::string_view command = "accounts import";

struct ImportRequest {
  std::string statement;
  std::string rules;
  bool commit = false;
  bool help = false;
  // An empty optional means the option was not given; planned() passes it on as an empty list.
  std::optional<std::vector<std::size_t>> also;
  std::optional<std::vector<std::size_t>> same;
};

// Row numbers written 3,5,12.
std::optional<std::vector<std::size_t>> rowNumbers(std::string_view text) {
  std::vector<std::size_t> numbers;
  for (;;) {
    // Without a comma, find gives npos and the part is all the remaining text. For 3,5 the parts
    // are 3 and then 5.
    const std::string_view part = text.substr(0, text.find(','));
    std::size_t number = 0;
    // An empty part refuses an empty value, "3," and "3,,5". Comparing the end pointer refuses
    // "3x", where from_chars stops at the x, and "-3", since an unsigned number takes no sign.
    if (part.empty() ||
        std::from_chars(part.data(), part.data() + part.size(), number).ptr != part.data() + part.size())
      return std::nullopt;
    numbers.push_back(number);
    // A part as long as the remaining text had no comma after it, so it was the last one.
    if (part.size() == text.size()) return numbers;
    // Drops the part and its comma. After "3," this leaves empty text, which the next turn
    // refuses.
    text.remove_prefix(part.size() + 1);
  }
}

// Takes any text but an empty one as a path; whether the file is there shows only when
// outsideFile() reads it.
std::optional<std::string> pathOf(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

// Returns the reason for a refusal, or empty text when the words are accepted. The two paths in
// the request are filled in only at the very end, so after an error or with help asked for they
// are still empty.
std::string readImportOptions(std::span<const std::string_view> arguments, ImportRequest& request) {
  std::optional<std::string> rules;
  std::vector<std::string_view> operands;
  std::string error = readEachOption(arguments, [&](std::string_view argument, const auto& valued) -> std::string {
    if (isHelpOption(argument)) {
      request.help = true;
      return {};
    }
    if (argument == "--commit") {
      if (request.commit) return "--commit is given twice";
      request.commit = true;
      return {};
    }
    if (argument == "--rules") return valued(rules, pathOf, "the rules file");
    if (argument == "--also") return valued(request.also, rowNumbers, "row numbers such as 3,5");
    if (argument == "--same") return valued(request.same, rowNumbers, "row numbers such as 3,5");
    if (argument.starts_with("--")) return "unknown option " + quotedWord(argument);
    // Only words with two dashes are refused as options; a word such as -x, unless it asks for
    // help, counts as a statement name. Operands are gathered here and counted after the loop, so
    // the message can say how many there were.
    operands.push_back(argument);
    return {};
  });
  // Help returns before the checks below, so --help needs neither a statement nor --rules. An
  // error found beside it is still returned and wins over the help text in importCommand().
  if (!error.empty() || request.help) return error;
  if (operands.size() != 1) return "it takes one statement file, not " + std::to_string(operands.size()) + " words";
  if (!rules) return "--rules RULES is needed: the rules file that says how to read the statement";
  request.statement = operands.front();
  request.rules = *rules;
  return {};
}

// A file from outside, read whole: its text, or why it could not be read.
struct OutsideText {
  std::string text;
  // Empty when the file was read. Callers must test this and not the text, because an empty file
  // is read successfully and has empty text too.
  std::string refusal;
};

OutsideText outsideFile(Disk& disk, const std::string& path, std::string_view what) {
  FileText file = readFileText(disk, path);
  if (file.missing) return {{}, "there is no " + std::string(what) + " " + quotedWord(path)};
  if (file.problem) return {{}, file.problem->describe()};
  return {std::move(file.text), {}};
}

// Gives the parsed statement or the first reason against it. The statement file is read before the
// rules file, so when both are missing only the statement is named.
Result<std::string, Statement> statementOf(Disk& disk, const ImportRequest& request) {
  const OutsideText bytes = outsideFile(disk, request.statement, "statement");
  if (!bytes.refusal.empty()) return bytes.refusal;
  const OutsideText rules = outsideFile(disk, request.rules, "rules file");
  if (!rules.refusal.empty()) return rules.refusal;
  auto statement = readStatement(bytes.text, rules.text, request.statement, request.rules);
  if (statement.failed()) return statement.failure();
  // One row that rowWordsRefusal() objects to refuses the whole statement. This happens before the
  // books are loaded, so a statement is never imported in part because of such a row.
  for (const StatementRow& row : statement.value().rows)
    if (auto refusal = rowWordsRefusal(row, request.statement)) return *refusal;
  return statement;
}

// The ledgers the statement's rows go to and the record of imported rows.
struct LoadedBooks {
  // A ledger that no row of the statement goes to is not loaded and keeps its default state.
  LedgerLoad current;
  LedgerLoad savings;
  ImportedRecord record;
  std::optional<FileProblem> problem;  // the first file that stands in the way
  // Set only when the record was read but could not be parsed; inTheWay() then adds the advice
  // about a backup.
  bool recordDamaged = false;

  // The result points at this object's members, so it must not be used after the object is gone.
  Books books() const { return {&current.records, &savings.records, &record}; }
};

// Loads only what the statement needs and stops at a problem. When problem is set the rest may be
// incomplete, so callers must look at it before they use books().
LoadedBooks loadBooks(Disk& disk, const Statement& statement) {
  LoadedBooks loaded;
  bool toCurrent = false;
  bool toSavings = false;
  // The conditional picks one of the two flags and sets it. A statement with savings rows only
  // leaves toCurrent false, so a damaged current account file does not stop its import.
  for (const StatementRow& row : statement.rows) (row.toSavings ? toSavings : toCurrent) = true;
  if (toCurrent) loaded.current = loadLedger(disk, currentLedgerPath);
  if (toSavings) loaded.savings = loadLedger(disk, savingsLedgerPath);
  // When both ledgers have a problem, the current account's is the one told.
  loaded.problem = loaded.current.problem ? loaded.current.problem : loaded.savings.problem;
  if (loaded.problem) return loaded;
  FileText record = readFileText(disk, importedRecordPath);
  if (record.problem) {
    // A missing record is no problem: it stays empty, as before the first import. A record that is
    // there but cannot be parsed does stop the import, since rows imported earlier could no longer
    // be recognised.
    loaded.problem = record.problem;
  } else if (!record.missing) {
    auto parsed = parseImportedRecord(record.text, importedRecordPath);
    loaded.recordDamaged = parsed.failed();
    if (parsed.failed())
      loaded.problem = parsed.problem();
    else
      loaded.record = std::move(parsed.value());
  }
  return loaded;
}

// Needs loaded.problem to be set, since it is read without a test.
std::string inTheWay(const LoadedBooks& loaded) {
  return std::string(command) + ": " + loaded.problem->describe() +
         (loaded.recordDamaged ? ". The record of imported rows is never guessed at: restore it from a backup" : "") +
         ". Nothing was imported.\n";
}

// The import's one change: the ledgers that get rows and the record, all or nothing.
ChangeResult commitImport(Disk& disk, const LoadedBooks& loaded, const ImportPlan& plan,
                          const std::string& recordText) {
  // The new ledger texts are built from the records loaded earlier, not from the files as they are
  // now. The records must therefore still match the disk, which is why commit() opens for the
  // change before it loads.
  std::vector<PiecewiseReplacement> files;
  if (!plan.newCurrent.empty())
    files.push_back({currentLedgerPath, ledgerTextPieces(loaded.current.records, plan.newCurrent)});
  if (!plan.newSavings.empty())
    files.push_back({savingsLedgerPath, ledgerTextPieces(loaded.savings.records, plan.newSavings)});
  // The record goes in even when no ledger does: rows named with --same add no line but must be
  // remembered.
  files.push_back({importedRecordPath, wholeText(recordText)});
  return replaceFilesPiecewise(disk, files, "accounts import");
}

// Which numbers the new lines of a ledger took.
std::string numbersTaken(const std::string& path, const std::vector<TransactionRecord>& lines) {
  // A ledger without new lines adds no text, so commit() can join both results without asking
  // which ledger changed.
  if (lines.empty()) return {};
  return " " + path + " " + std::to_string(lines.front().number) +
         (lines.size() > 1 ? " to " + std::to_string(lines.back().number) : "") + ",";
}

// The table, the counts and the notes below them.
void showPlan(const Statement& statement, const ImportPlan& plan, std::ostream& out, Charset charset) {
  writeImportTable(out, statement, plan, charset);
  showMessage(out, charset, importCounts(plan));
  showMessage(out, charset, importNotes(statement, plan));
}

// Returns nothing when no plan can be made; the reason has then already been written to err, so
// the caller adds only the status.
std::optional<ImportPlan> planned(const Statement& statement, const LoadedBooks& loaded, const ImportRequest& request,
                                  std::ostream& err, Charset charset) {
  auto plan = planImport(
      statement, loaded.books(),
      {request.also.value_or(std::vector<std::size_t>()), request.same.value_or(std::vector<std::size_t>())});
  if (plan.failed()) {
    showMessage(err, charset, std::string(command) + ": " + plan.failure() + ". Nothing was imported.\n");
    return std::nullopt;
  }
  return std::move(plan.value());
}

// The plan for the books, shown; or, without one, the status of why not,
// said on `err`.
struct ShownPlan {
  std::optional<ImportPlan> plan;
  int status = commandDone;
};

ShownPlan planAndShow(const Statement& statement, const LoadedBooks& loaded, const ImportRequest& request,
                      std::ostream& out, std::ostream& err, Charset charset) {
  // This test must come before the planning: a plan made from books that were only partly loaded
  // could take rows already in them for new ones.
  if (loaded.problem) {
    showMessage(err, charset, inTheWay(loaded));
    return {std::nullopt, commandFileInTheWay};
  }
  auto plan = planned(statement, loaded, request, err, charset);
  if (!plan) return {std::nullopt, commandRefused};
  showPlan(statement, *plan, out, charset);
  return {std::move(plan), commandDone};
}

// What a commit would do, in the preview's last line.
std::string commitWould(const ImportPlan& plan) {
  // Three cases are told apart: no file would change, only the record would grow, or rows would be
  // added to a ledger.
  if (!plan.changesFiles()) return "Nothing was written, and there is nothing new to import.\n";
  const auto written = static_cast<std::int64_t>(rowsWritten(plan));
  // Files change although no row is added when the rows are only recorded, as with --same.
  if (written == 0) return "Nothing was written: --commit records the rows as the table shows.\n";
  return "Nothing was written: --commit adds " + countedText(written, "row", "rows") + " as the table shows.\n";
}

int preview(Host& host, const Statement& statement, const ImportRequest& request, std::ostream& out, std::ostream& err,
            Charset charset) {
  LoadedBooks loaded;
  // All three files are named for the reading, although loadBooks() may need fewer of them.
  const std::string paths[] = {currentLedgerPath, savingsLedgerPath, importedRecordPath};
  // The callback replaces the whole of loaded, so if it is run again nothing of an earlier reading
  // is left in it.
  const MomentReading moment = readAtOneMoment(host.disk, paths, [&] { loaded = loadBooks(host.disk, statement); });
  if (moment.outcome != MomentRead::whole) {
    err << notOfOneMomentMessage(moment, command, "nothing was shown", charset);
    return commandFileInTheWay;
  }
  const ShownPlan shown = planAndShow(statement, loaded, request, out, err, charset);
  if (!shown.plan) return shown.status;
  showMessage(out, charset, commitWould(*shown.plan));
  return answerWritten(out);
}

int commit(Host& host, const Statement& statement, const ImportRequest& request, LockTaker takeLock, std::ostream& out,
           std::ostream& err, Charset charset) {
  // This must come before loadBooks(): it takes the lock and completes a waiting change, so the
  // plan is made from the files as they stand after that change.
  if (!openForChange(host.disk, takeLock, err, charset, command)) return commandFileInTheWay;
  showMessage(err, charset, noAccountsNoticeHere(host.disk));
  const LoadedBooks loaded = loadBooks(host.disk, statement);
  const ShownPlan shown = planAndShow(statement, loaded, request, out, err, charset);
  if (!shown.plan) return shown.status;
  const ImportPlan& plan = *shown.plan;
  // Leaves before the replacement, so importing the same statement again does not rewrite any
  // file.
  if (!plan.changesFiles()) {
    showMessage(out, charset, "There is nothing new to import: nothing was written.\n");
    return answerWritten(out);
  }
  if (const ChangeResult done =
          commitImport(host.disk, loaded, plan, importedRecordText(loaded.record, plan.recordAdded));
      done.failed()) {
    // A failed change has two outcomes. If it was recorded, the next start completes it, and
    // saying that nothing was imported would be wrong; otherwise the books are as they were.
    const FileProblem& problem = done.problem();
    showMessage(err, charset,
                std::string(command) + ": " + problem.describe() +
                    (problem.recorded ? ". The import is recorded in " + pendingReplacementsPath +
                                            " and is completed at the next start.\n"
                                      : "; nothing was imported.\n"));
    return commandFileInTheWay;
  }
  // Looked up only after the change succeeded, when the list of pending replacements should have
  // no more use.
  const bool listLeft = nameTaken(host.disk, pendingReplacementsPath);
  std::string numbers =
      numbersTaken(currentLedgerPath, plan.newCurrent) + numbersTaken(savingsLedgerPath, plan.newSavings);
  // Cuts the first and last characters. " current.txt 41 to 43, savings.txt 7," becomes "
  // (current.txt 41 to 43, savings.txt 7)"; the commas between ledgers stay.
  if (!numbers.empty()) numbers = " (" + numbers.substr(1, numbers.size() - 2) + ")";
  showMessage(out, charset,
              (rowsWritten(plan) > 0
                   ? "Imported " + countedText(static_cast<std::int64_t>(rowsWritten(plan)), "row", "rows") + numbers
                   : std::string("No row was added to the ledgers")) +
                  "; " + importedRecordPath + " records " +
                  countedText(static_cast<std::int64_t>(plan.recordedRows), "row", "rows") + " more.\n");
  if (listLeft) {
    // Every file is in place; only the list of the change stayed behind.
    showMessage(err, charset,
                std::string(command) + ": the import is made, but " + pendingReplacementsPath +
                    " could not be removed; the next start removes it.\n");
    return commandFileInTheWay;
  }
  // The change is made: an output that could not be written is told as such by the caller.
  return commandDone;
}

}  // namespace

// The order of the checks decides the status: words first, then the statement, then the books.
int importCommand(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
                  const OutputKind& outKind, LockTaker takeLock) {
  ImportRequest request;
  const std::string error = readImportOptions(arguments, request);
  if (request.help && error.empty()) {
    out << importUsage;
    return answerWritten(out);
  }
  if (!error.empty()) return refuseWords(err, outKind.charset, command, error);
  // The statement is read once, for preview and commit alike. With --commit this is before the
  // lock is taken, so a statement that is refused never takes it.
  const auto statement = statementOf(host.disk, request);
  if (statement.failed()) {
    showMessage(err, outKind.charset, std::string(command) + ": " + statement.failure() + ". Nothing was imported.\n");
    return commandFileInTheWay;
  }
  if (!request.commit) return preview(host, statement.value(), request, out, err, outKind.charset);
  return commit(host, statement.value(), request, takeLock, out, err, outKind.charset);
}

int runImport(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
              const OutputKind& outKind) {
  return importCommand(host, arguments, out, err, outKind, lockInstance);
}
