// The system-call fault walk, a short cross-check on the real program that
// no call goes around the disk's table of calls: watched by strace on the
// household folder's files only, the first call at each call site of the
// program fails once with EIO, during an add, an add and a transfer, a start
// that posts two months, a recorded transfer followed by an add, and the
// commands accounts add, accounts monthly add and accounts monthly stop. A
// clean start follows each run; then both ledgers and the monthly list are
// checked against what the faulted run told the user, and the folder for
// anything left over.
// Every call of every change, failed once and from there on, and a power cut
// after each step, is walked in the test process on a folder in memory
// (tests/files/change_walk_test.cpp).
//
// One row alone:   ctest --preset dev -R 'SyscallFaultWalk.*AddThenTransfer_EioOnce'
// One call alone, with the faulted run's output and calls printed:
//   ACCOUNTS_WALK_CALL=rename:3 build/tests/accounts_end_to_end_tests --gtest_filter='*AddThenTransfer_EioOnce'
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "support/account_screens.h"
#include "support/date_stamps.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "support/syscall_trace.h"
#include "terminal/message.h"
#include "text/shown_text.h"

namespace {

namespace fs = std::filesystem;

const FixedDate kToday{2027, 3, 15};
const std::string kTodayStamp = stamps::of(kToday);
const std::string kTwoMonthsAgo = "01 10 27";
const std::string kStandingOrders = "1 STO A -450\n2 STO A -35.5\n" + screens::emptyMonthlyList;

// The kinds of call walked, under the names strace gives them; a kind the
// program does not make on the household's files is not walked.
const std::set<std::string> kWalkedKinds = {
    "openat",    "open",      "read",       "write",      "lseek",    "ftruncate", "close", "fsync",
    "fdatasync",                                                       // contents
    "rename",    "renameat",  "renameat2",  "unlink",     "unlinkat",  // names
    "fchmod",    "fchmodat",  "fchown",     "fchownat",   "flock",     // modes, owners, lock
    "access",    "faccessat", "faccessat2", "newfstatat", "statx",    "fstat",     "stat",  "lstat"};  // looks

// Names the program may use in the folder besides those an un-faulted run
// shows, so that calls on them after a fault are watched too.
const char* const kDataFiles[] = {"current.txt",   "savings.txt",      "monthtrans.txt",
                                  "datestor.txt",  "today.txt",        "accounts.pending",
                                  "accounts.lock", "accounts.history", "accounts.imported"};

// The statement `accounts import` reads, of two rows dated today, and its rules.
const std::string kStatement = "Date,Text,Amount\n2027-03-15,Bakery,-3.20\n2027-03-15,\"Bus, monthly\",-12\n";
const std::string kStatementRules = "skip 1\nfields date,description,amount\ntype bank\nwho w\n";

// An undo takes back the add made before the run (Scenario::madeFirst).
enum class Change { add, transfer, posting, commandAdd, monthlyAdd, monthlyStop, undo, import };

struct ChangeLines {
  std::vector<std::string> current;
  std::vector<std::string> savings;
};

// Each change's lines, after their number and today's date.
ChangeLines linesOf(Change change) {
  switch (change) {
    case Change::add:
    case Change::commandAdd: return {{"bus w -10"}, {}};
    case Change::transfer: return {{"Trans A -200"}, {"Trans A 200"}};
    case Change::posting: return {{"STO A -450", "STO A -35.5", "STO A -450", "STO A -35.5"}, {}};
    case Change::import: return {{"bank w -3.2", "bank w -12"}, {}};
    case Change::monthlyAdd:
    case Change::monthlyStop:
    case Change::undo: return {};
  }
  return {};
}

struct Scenario {
  const char* name;
  std::vector<std::string> current;  // numbered ledger lines before the run
  std::vector<std::string> savings;
  std::string monthly;     // monthtrans.txt
  std::string lastOpened;  // datestor.txt
  std::string input;
  std::vector<Change> changes;  // in the order the run makes them
  // The transfer's rename of savings.txt fails in every run, faulted or
  // not, so that the transfer is recorded for the next start.
  bool savingsRenameFails = false;
  // The command line, for a command instead of the menu.
  std::vector<std::string> arguments = {};
  // monthtrans.txt once a change of the list is made.
  std::string monthlyAfter = {};
  // A command run when the files are laid, unwatched, whose change the run
  // takes back: `accounts add bus w -10`.
  std::vector<std::string> madeFirst = {};
  // The folder holds the statement and its rules, bank.csv and bank.rules.
  bool statement = false;
};

bool changesTheList(Change change) { return change == Change::monthlyAdd || change == Change::monthlyStop; }

// A current account of 3150 moves 200 to savings, with the add of -10 or without it;
// the add of -10 is made in the menu or by `accounts add`.
const Scenario kScenarios[] = {
    {"Add",
     {"1 01/15/07 pay t 2500"},
     {"1 01/02/07 open A 500"},
     screens::emptyMonthlyList,
     kTodayStamp,
     "3\nbus\nw\n-10\n7\n",
     {Change::add}},
    {"AddThenTransfer",
     {"1 01/15/07 pay t 3150"},
     {"1 01/02/07 open A 500"},
     screens::emptyMonthlyList,
     kTodayStamp,
     "3\nbus\nw\n-10\n1\n7\n",
     {Change::add, Change::transfer}},
    {"StartPostingTwoMonths",
     {"1 01/15/07 pay t 2500"},
     {"1 01/02/07 open A 500"},
     kStandingOrders,
     kTwoMonthsAgo,
     "7\n",
     {Change::posting}},
    {"RecordedTransferThenAdd",
     {"1 01/15/07 pay t 3150"},
     {"1 01/02/07 open A 500"},
     screens::emptyMonthlyList,
     kTodayStamp,
     "1\n3\nbus\nw\n-10\n7\n",
     {Change::transfer, Change::add},
     true},
    {"CommandLineAdd",
     {"1 01/15/07 pay t 2500"},
     {"1 01/02/07 open A 500"},
     screens::emptyMonthlyList,
     kTodayStamp,
     "",
     {Change::commandAdd},
     false,
     {"add", "bus", "w", "-10"}},
    {"CommandLineMonthlyAdd",
     {"1 01/15/07 pay t 2500"},
     {"1 01/02/07 open A 500"},
     kStandingOrders,
     kTodayStamp,
     "",
     {Change::monthlyAdd},
     false,
     {"monthly", "add", "gym", "w", "-20"},
     "1 STO A -450\n2 STO A -35.5\n3 gym w -20\n" + screens::emptyMonthlyList},
    {"CommandLineMonthlyStop",
     {"1 01/15/07 pay t 2500"},
     {"1 01/02/07 open A 500"},
     kStandingOrders,
     kTodayStamp,
     "",
     {Change::monthlyStop},
     false,
     {"monthly", "stop", "1"},
     "1 STO A -35.5\n" + screens::emptyMonthlyList},
    {"CommandLineUndoOfAnAdd",
     {"1 01/15/07 pay t 2500"},
     {"1 01/02/07 open A 500"},
     screens::emptyMonthlyList,
     kTodayStamp,
     "",
     {Change::undo},
     false,
     {"undo", "--yes"},
     {},
     {"add", "bus", "w", "-10"}},
    {"CommandLineImport",
     {"1 01/15/07 pay t 2500"},
     {"1 01/02/07 open A 500"},
     screens::emptyMonthlyList,
     kTodayStamp,
     "",
     {Change::import},
     false,
     {"import", "bank.csv", "--rules", "bank.rules", "--commit"},
     {},
     {},
     true},
};

// The mode every laid file has, which the program must keep.
constexpr fs::perms kLaidPermissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                       fs::perms::group_write | fs::perms::others_read;

void lay(const TempFolder& folder, const Scenario& scenario) {
  std::string current, savings;
  for (const auto& line : scenario.current) current += line + "\n";
  for (const auto& line : scenario.savings) savings += line + "\n";
  folder.write("current.txt", screens::ledgerFile(current));
  folder.write("savings.txt", screens::ledgerFile(savings));
  folder.write("monthtrans.txt", scenario.monthly);
  folder.write("datestor.txt", scenario.lastOpened);
  std::error_code ignored;
  fs::remove(folder.path() / "accounts.history", ignored);
  fs::remove(folder.path() / "accounts.imported", ignored);
  if (scenario.statement) {
    folder.write("bank.csv", kStatement);
    folder.write("bank.rules", kStatementRules);
  }
  if (!scenario.madeFirst.empty()) {
    ProgramStart first;
    first.input = "";
    first.date = kToday;
    first.arguments = scenario.madeFirst;
    static_cast<void>(RunningProgram(folder.path(), first).wait());
  }
  for (const char* name : {"current.txt", "savings.txt", "monthtrans.txt", "datestor.txt"})
    fs::permissions(folder.path() / name, kLaidPermissions);
}

// A ledger as it stands with the given changes made, each line numbered after the one before.
std::string ledgerWith(std::vector<std::string> lines, const std::vector<Change>& made, bool savings) {
  for (Change change : made) {
    const ChangeLines added = linesOf(change);
    for (const auto& line : savings ? added.savings : added.current)
      lines.push_back(std::to_string(lines.size() + 1) + " " + stamps::ledgerDate(kToday) + " " + line);
  }
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return screens::ledgerFile(text);
}

bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The output with each line break that wrapping put into an own message
// joined back to the space it stood for, so that the message's wording can be
// searched whole. Wrapping breaks only after a word, before a word that did
// not fit on the line; a line break the text had itself keeps its place.
std::string unwrapped(std::string_view output) {
  std::string joined;
  std::size_t lineStart = 0;
  for (std::size_t end = output.find('\n'); end != std::string_view::npos; end = output.find('\n', end + 1)) {
    const std::string_view line = output.substr(lineStart, end - lineStart);
    const std::string_view next = output.substr(end + 1);
    const std::string_view nextWord = next.substr(0, next.find_first_of(" \n"));
    const bool wrapped = !line.empty() && line.back() != ' ' && !nextWord.empty() &&
                         shownColumns(line) + 1 + shownColumns(nextWord) > messageWidth;
    joined += line;
    joined += wrapped ? ' ' : '\n';
    lineStart = end + 1;
  }
  joined += output.substr(lineStart);
  return joined;
}

// What the output of a run that ended by itself told the user about a change.
enum class Told { made, notMade, nothing };

// The screen texts are sought in the output as shown, the own messages with
// their wrapping undone.
Told toldAbout(Change change, const std::string& output) {
  const std::string said = unwrapped(output);
  // A command's change whose list was saved is made, and the next start completes it.
  const bool recorded = has(said, "the change is recorded in accounts.pending and will be completed");
  switch (change) {
    case Change::add:
      if (!has(output, screens::amountPrompt) || has(said, "not added") || has(said, "can be added"))
        return Told::notMade;
      return Told::made;
    case Change::transfer:
      return has(output, "has been transfered") || has(said, "transfer is recorded") ? Told::made : Told::notMade;
    case Change::posting:
      return has(output, "Adding Monthly Transactions") && !has(said, "not added") ? Told::made : Told::notMade;
    case Change::commandAdd: return has(output, "Added to current.txt: ") || recorded ? Told::made : Told::notMade;
    case Change::monthlyAdd: return has(output, "Added to monthtrans.txt: ") || recorded ? Told::made : Told::notMade;
    case Change::monthlyStop:
      return has(output, "Stopped in monthtrans.txt: ") || recorded ? Told::made : Told::notMade;
    case Change::undo: return has(output, "Taken back: ") || recorded ? Told::made : Told::notMade;
    case Change::import:
      return has(output, "Imported 2 rows") || has(said, "The import is recorded in accounts.pending") ? Told::made
                                                                                                       : Told::notMade;
  }
  return Told::nothing;
}

// Whether a ledger holds any line of the change (the one-line changes are
// told apart by their type; all of them are dated today).
bool holdsAnyOf(const std::string& ledger, const std::vector<std::string>& lines) {
  const std::string date = stamps::ledgerDate(kToday);
  for (const auto& line : lines)
    if (has(ledger, " " + date + " " + line + "\n")) return true;
  return false;
}

std::string shown(const std::string& text) {
  std::string escaped;
  for (char c : text) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
  return "\"" + escaped + "\"";
}

struct Problem {
  std::string what;  // the same for every run that fails the same way
  std::string detail;
};
using Problems = std::vector<Problem>;

// Right after the faulted run: a change it said was not made is in neither ledger.
void checkNotMadeAbsent(const Scenario& s, const TempFolder& folder, const std::vector<Told>& told,
                        Problems& problems) {
  for (std::size_t i = 0; i < s.changes.size(); ++i) {
    if (told[i] != Told::notMade) continue;
    if (changesTheList(s.changes[i]) && folder.read("monthtrans.txt") != s.monthly)
      problems.push_back(
          {"a list change the run said was not made is in the list after it", folder.read("monthtrans.txt")});
    const ChangeLines lines = linesOf(s.changes[i]);
    if (holdsAnyOf(folder.read("current.txt"), lines.current) || holdsAnyOf(folder.read("savings.txt"), lines.savings))
      problems.push_back({"a change the run said was not made is in a ledger after it", folder.read("current.txt")});
  }
}

// Whether the set of changes (a bit for each) agrees with what was told;
// a posting is always made once the clean start has run.
bool agrees(const Scenario& s, const std::vector<Told>& told, unsigned made) {
  for (std::size_t i = 0; i < s.changes.size(); ++i) {
    const bool isMade = (made >> i & 1) != 0;
    if (s.changes[i] == Change::posting && !isMade) return false;
    if (told[i] == Told::made && !isMade) return false;
    if (told[i] == Told::notMade && s.changes[i] != Change::posting && isMade) return false;
  }
  return true;
}

// After the clean start: both ledgers and the monthly list are exactly the
// ones before the run with the changes the user was told of, each whole in
// every file.
void checkLedgers(const Scenario& s, const TempFolder& folder, const std::vector<Told>& told, Problems& problems) {
  const std::string current = folder.read("current.txt");
  const std::string savings = folder.read("savings.txt");
  const std::string monthly = folder.read("monthtrans.txt");
  for (unsigned made = 0; made < (1u << s.changes.size()); ++made) {
    if (!agrees(s, told, made)) continue;
    std::vector<Change> changes;
    for (std::size_t i = 0; i < s.changes.size(); ++i) {
      const bool isMade = (made >> i & 1) != 0;
      // The add made first stays unless the undo was made.
      if (s.changes[i] == Change::undo && !isMade) changes.push_back(Change::commandAdd);
      if (s.changes[i] != Change::undo && isMade) changes.push_back(s.changes[i]);
    }
    const bool listChanged = std::any_of(changes.begin(), changes.end(), changesTheList);
    if (current == ledgerWith(s.current, changes, false) && savings == ledgerWith(s.savings, changes, true) &&
        monthly == (listChanged ? s.monthlyAfter : s.monthly))
      return;
  }
  problems.push_back(
      {"the files after the clean start are not the ones before plus what the run told",
       "current.txt " + shown(current) + ", savings.txt " + shown(savings) + ", monthtrans.txt " + shown(monthly)});
}

// The record of imported rows agrees with the current ledger: it names both
// rows' lines when the ledger has them, and is not there when it has neither.
void checkImportRecord(const TempFolder& folder, Problems& problems) {
  const std::string current = folder.read("current.txt");
  const bool imported = holdsAnyOf(current, linesOf(Change::import).current);
  const bool recorded = folder.has("accounts.imported");
  const std::string record = recorded ? folder.read("accounts.imported") : std::string();
  const std::string date = stamps::ledgerDate(kToday);
  const bool namesBoth = has(record, "\tcurrent.txt\t2 " + date + " bank w -3.2\n") &&
                         has(record, "\tcurrent.txt\t3 " + date + " bank w -12\n");
  if (imported ? !namesBoth : recorded)
    problems.push_back({"the record of imported rows does not agree with the ledger", shown(record)});
}

void checkCleanStart(const Scenario& s, const TempFolder& folder, const std::vector<Told>& told, Problems& problems) {
  const ProgramRun clean = runProgramOn(kToday, folder.path(), "7\n", 30);
  if (clean.exitStatus != 1 || !clean.output.ends_with(screens::closing()))
    problems.push_back({"the clean start did not run to its end", shown(clean.output)});
  checkLedgers(s, folder, told, problems);
  if (folder.read("datestor.txt") != kTodayStamp || folder.read("today.txt") != kTodayStamp)
    problems.push_back({"a stamp after the clean start is not today's", shown(folder.read("datestor.txt"))});
  for (const char* name : {"current.txt", "savings.txt"})
    if (fs::status(folder.path() / name).permissions() != kLaidPermissions)
      problems.push_back({"a ledger's permissions changed", name});
  std::string listing = folder.listing();
  if (s.statement) {
    // The statement's files stay; the record of imported rows is there with the import alone.
    for (const std::string name : {"accounts.imported\n", "bank.csv\n", "bank.rules\n"})
      if (const auto at = listing.find(name); at != std::string::npos) listing.erase(at, name.size());
    checkImportRecord(folder, problems);
  }
  if (listing != screens::programFiles && listing != screens::programFilesWithHistory &&
      !has(clean.output, "accounts.pending"))
    problems.push_back({"files are left over after the clean start", shown(listing)});
  // The record of changes agrees with the files: undo shows what it would
  // take back, or that there is nothing to.
  ProgramStart look;
  look.input = "";
  look.date = kToday;
  look.arguments = {"undo"};
  const ProgramRun shownUndo = RunningProgram(folder.path(), look).wait();
  if (!shownUndo.errors.empty() || shownUndo.exitStatus > 1)
    problems.push_back({"the record of changes does not agree with the files", shownUndo.errors});
}

// Every check of one faulted run and the clean start after it; none when all hold.
Problems problemsAfter(const Scenario& s, const TempFolder& folder, const ProgramRun& run) {
  Problems problems;
  // strace ends itself with the signal that ended the program, or exits with 128 and its number.
  const bool killed = !run.timedOut && (run.exitStatus < 0 || run.exitStatus == 128 + 9);
  if (run.timedOut) problems.push_back({"the faulted run did not end", shown(run.output)});
  std::vector<Told> told;
  for (Change change : s.changes) told.push_back(killed ? Told::nothing : toldAbout(change, run.output + run.errors));
  checkNotMadeAbsent(s, folder, told, problems);
  checkCleanStart(s, folder, told, problems);
  return problems;
}

// ---- The walk ----

enum class Mode { once, fromThere, kill };

struct Fault {
  std::string kind;
  int number = 0;  // among the watched calls of its kind, from 1
  Mode mode = Mode::once;
  std::string error;
};

std::string describe(const Fault& f) {
  const char* mode = f.mode == Mode::once ? " once" : f.mode == Mode::fromThere ? " from there on" : "";
  return f.kind + " #" + std::to_string(f.number) + " " + (f.mode == Mode::kill ? "SIGKILL" : f.error) + mode;
}

// What an un-faulted run does: the names it touches in the folder and its
// watched calls in order, with the savings rename's place where it fails on purpose.
struct Census {
  std::vector<std::string> names;
  std::vector<syscalls::Call> calls;
  std::string fixedKind;
  int fixedNumber = 0;
  std::string output;
};

std::string fixedInjection(const Census& census) {
  return census.fixedKind + ":error=EIO:when=" + std::to_string(census.fixedNumber);
}

ProgramRun runWatched(const TempFolder& folder, const Scenario& s, std::vector<std::string> wrapper) {
  ProgramStart start;
  start.input = s.input;
  start.date = kToday;
  start.arguments = s.arguments;
  start.wrapper = std::move(wrapper);
  RunningProgram program(folder.path(), start);
  return program.wait(30);
}

std::vector<std::string> namesTouched(const Scenario& s) {
  const TempFolder folder, logs;
  lay(folder, s);
  runWatched(folder, s, syscalls::straceNamingCommand(logs.path() / "log"));
  std::vector<std::string> names = syscalls::relativeNamesInLog(logs.read("log"));
  for (const std::string name : kDataFiles)
    for (const std::string& each : {name, name + ".new"})
      if (std::find(names.begin(), names.end(), each) == names.end()) names.push_back(each);
  return names;
}

std::vector<syscalls::Call> watchedCalls(const Scenario& s, const Census& census, std::string& output) {
  const TempFolder folder, logs;
  lay(folder, s);
  std::vector<std::string> injections;
  if (census.fixedNumber > 0) injections.push_back(fixedInjection(census));
  output =
      runWatched(folder, s, syscalls::straceCommand(folder.path(), census.names, logs.path() / "log", injections, true))
          .output;
  return syscalls::callsInLog(logs.read("log"));
}

// The place of the rename that puts savings.txt in place among the calls of its kind.
void findSavingsRename(Census& census) {
  std::map<std::string, int> seen;
  for (const auto& call : census.calls) {
    const int number = ++seen[call.name];
    if (call.name.starts_with("rename") && has(call.line, "savings.txt.new")) {
      census.fixedKind = call.name;
      census.fixedNumber = number;
      return;
    }
  }
}

Census takeCensus(const Scenario& s) {
  Census census;
  census.names = namesTouched(s);
  census.calls = watchedCalls(s, census, census.output);
  if (s.savingsRenameFails) {
    findSavingsRename(census);
    census.calls = watchedCalls(s, census, census.output);
  }
  return census;
}

// The injections for a fault; none when strace cannot express it beside
// the savings rename that fails on purpose (one injection per kind of call).
std::optional<std::vector<std::string>> injectionsFor(const Fault& f, const Census& census) {
  const std::string number = std::to_string(f.number);
  std::string walked = f.kind + (f.mode == Mode::kill ? ":signal=KILL" : ":error=" + f.error) + ":when=" + number +
                       (f.mode == Mode::fromThere ? "+" : "");
  if (census.fixedNumber == 0) return std::vector<std::string>{walked};
  if (f.kind != census.fixedKind) return std::vector<std::string>{walked, fixedInjection(census)};
  const int fixed = census.fixedNumber;
  if (f.mode == Mode::kill) {
    if (f.number > fixed) return std::nullopt;
    return std::vector<std::string>{walked};
  }
  if (f.mode == Mode::fromThere) {
    if (f.number > fixed + 1) return std::nullopt;
    return std::vector<std::string>{f.kind + ":error=" + f.error +
                                    ":when=" + std::to_string(std::min(f.number, fixed)) + "+"};
  }
  if (f.number == fixed) return std::vector<std::string>{walked};
  // Exactly the two calls: the first, the last, and the step between them.
  const int first = std::min(f.number, fixed);
  const int last = std::max(f.number, fixed);
  return std::vector<std::string>{f.kind + ":error=" + f.error + ":when=" + std::to_string(first) + ".." +
                                  std::to_string(last) + "+" + std::to_string(last - first)};
}

struct WalkRow {
  std::string name;
  const Scenario* scenario;
  Mode mode;
  std::string error;  // none for a kill
  bool everyCall;     // otherwise the first call made at each call site in the program
};

void PrintTo(const WalkRow& row, std::ostream* out) { *out << row.name; }

// The faults of a row, in the order of the calls; ACCOUNTS_WALK_CALL=KIND:N keeps only that call.
std::vector<Fault> faultsFor(const WalkRow& row, const Census& census) {
  const char* only = std::getenv("ACCOUNTS_WALK_CALL");
  std::map<std::string, int> seen;
  std::set<std::string> sites;
  std::vector<Fault> faults;
  for (const auto& call : census.calls) {
    if (!kWalkedKinds.contains(call.name)) continue;
    const Fault fault{call.name, ++seen[call.name], row.mode, row.error};
    if (only != nullptr && call.name + ":" + std::to_string(fault.number) != only) continue;
    // The call site: the innermost frame of the program itself.
    if (!row.everyCall && !call.programFrames.empty() && !sites.insert(call.name + call.programFrames.front()).second)
      continue;
    faults.push_back(fault);
  }
  return faults;
}

Problems walkOne(const Scenario& s, const Census& census, const std::vector<std::string>& injections) {
  const TempFolder folder, logs;
  lay(folder, s);
  const ProgramRun run =
      runWatched(folder, s, syscalls::straceCommand(folder.path(), census.names, logs.path() / "log", injections));
  Problems problems = problemsAfter(s, folder, run);
  if (!problems.empty() && std::getenv("ACCOUNTS_WALK_CALL") != nullptr)
    std::cout << "the faulted run's output:\n" << run.output << "\nits calls:\n" << logs.read("log") << "\n";
  return problems;
}

// Rows whose failures wait for a fix, with the findings that explain them;
// such a row reports its failures and passes, and fails once it passes, to
// be taken off this list.
// Empty while every row passes.
const std::map<std::string, std::string> kKnownFailing = {};

struct Tally {
  int runs = 0;
  int failing = 0;
  int notExpressible = 0;
};

Tally gTotal;

std::vector<WalkRow> walkRows() {
  struct ModeRow {
    const char* name;
    Mode mode;
    const char* error;
    bool everyCall;
  };
  // The first call at each call site, with EIO: what reaches the system
  // through the table is walked call by call in-process.
  const ModeRow modes[] = {{"EioOnce", Mode::once, "EIO", false}};
  std::vector<WalkRow> rows;
  for (const Scenario& scenario : kScenarios)
    for (const ModeRow& m : modes)
      rows.push_back({std::string(scenario.name) + "_" + m.name, &scenario, m.mode, m.error, m.everyCall});
  return rows;
}

class SyscallFaultWalk : public ::testing::TestWithParam<WalkRow> {
 protected:
  void SetUp() override {
    if (const auto reason = syscalls::straceUnavailable()) GTEST_SKIP() << *reason;
    if (const auto reason = fixedDateUnavailable()) GTEST_SKIP() << *reason;
    ASSERT_TRUE(syscalls::straceInstalled()) << "the fault walk needs strace: install it (Debian: strace)";
  }

  static void TearDownTestSuite() {
    if (gTotal.runs > 0)
      std::cout << "syscall fault walk, all rows run here: " << gTotal.runs << " runs, " << gTotal.failing
                << " failing\n";
  }
};

// Reports the failing runs grouped by what failed, with one of each.
std::string grouped(const std::vector<std::pair<std::string, Problems>>& failures) {
  std::map<std::string, std::pair<int, std::string>> groups;
  for (const auto& [fault, problems] : failures)
    for (const auto& problem : problems) {
      auto& group = groups[problem.what];
      if (group.first++ == 0) group.second = fault + ": " + problem.detail;
    }
  std::ostringstream text;
  for (const auto& [what, group] : groups)
    text << "  " << group.first << " x " << what << "\n    e.g. " << group.second << "\n";
  for (const auto& [fault, problems] : failures) text << "  failing: " << fault << "\n";
  return text.str();
}

TEST_P(SyscallFaultWalk, EachCallOnTheHouseholdFilesFailsOrKillsAndTheLedgersHoldExactlyWhatWasTold) {
  const WalkRow& row = GetParam();
  const Scenario& s = *row.scenario;
  const Census census = takeCensus(s);
  ASSERT_FALSE(census.calls.empty()) << "strace saw no call on the household's files";
  if (s.savingsRenameFails) {
    ASSERT_TRUE(has(unwrapped(census.output), "transfer is recorded")) << census.output;
  }
  {
    const TempFolder folder;
    lay(folder, s);
    const Problems unfaulted = problemsAfter(s, folder, runWatched(folder, s, {}));
    ASSERT_TRUE(unfaulted.empty()) << "an un-faulted run already fails the checks: " << unfaulted.front().what;
  }

  const auto started = std::chrono::steady_clock::now();
  Tally tally;
  std::vector<std::pair<std::string, Problems>> failures;
  for (const Fault& fault : faultsFor(row, census)) {
    const auto injections = injectionsFor(fault, census);
    if (!injections) {
      ++tally.notExpressible;
      continue;
    }
    ++tally.runs;
    Problems problems = walkOne(s, census, *injections);
    if (problems.empty()) continue;
    ++tally.failing;
    failures.emplace_back(describe(fault), std::move(problems));
  }
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  gTotal.runs += tally.runs;
  gTotal.failing += tally.failing;
  std::cout << "syscall fault walk " << row.name << ": " << tally.runs << " runs, " << tally.failing << " failing, "
            << seconds << " s";
  if (tally.notExpressible > 0)
    std::cout << " (" << tally.notExpressible << " calls left out: strace cannot fail them beside the savings rename)";
  std::cout << "\n";

  const auto known = kKnownFailing.find(row.name);
  if (known == kKnownFailing.end()) {
    EXPECT_EQ(tally.failing, 0) << grouped(failures);
  } else if (tally.failing == 0) {
    ADD_FAILURE() << row.name << " passes now: take it off kKnownFailing (" << known->second << ")";
  } else {
    std::cout << "known failing, " << known->second << ":\n" << grouped(failures);
  }
}

// The walk reads what a run told through unwrapped; a message it failed to
// rejoin would be misread as told or not told.
TEST(SyscallFaultWalkOutput, UnwrappingGivesBackEachOwnMessageAndKeepsTheLineBreaksOfTheText) {
  const std::string longPath = "/tmp/" + std::string(90, 'd') + "/current.txt";
  const std::string texts[] = {
      "\ncurrent.txt changed while the answers were typed; the transaction was not added.\n",
      "The transfer is recorded and will be completed at the next start: savings.txt could not be put in place: "
      "Input/output error.\n \n",
      "\n" + longPath + " could not be saved: Input/output error; the transaction was not added.\n",
      "a short line\nand its next\n",
  };
  for (const std::string& text : texts) {
    const std::string screen = wrapMessage(text) + screens::amountPrompt + "Main Menu:\n";
    EXPECT_EQ(unwrapped(screen), text + screens::amountPrompt + "Main Menu:\n") << screen;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SyscallFaultWalk, ::testing::ValuesIn(walkRows()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
