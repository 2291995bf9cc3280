/*
 * Takes back the latest recorded change in two passes. undoCommand first plans without the lock,
 * shows the plan and, unless --yes was given, asks; takeBackShown then takes the lock, plans again
 * and goes on only if the record still matches what was shown. Asking before locking means the
 * lock is not held while a person thinks, which is why the second plan is needed.
 */
#include "console/undo_command.h"

#include <iostream>
#include <string>

#include "files/change_history.h"
#include "monthly/monthly_posting.h"
#include "terminal/change_command.h"
#include "terminal/command_words.h"
#include "terminal/message.h"

// Every line fits a 79-column console.
const std::string_view undoUsage =
    "Usage: accounts undo [--yes]\n"
    "Takes back the last change the program made to current.txt, savings.txt or\n"
    "monthtrans.txt (an add, a transfer, a start's posting, a monthly add or\n"
    "stop), as accounts.history records it; run again, the change before it.\n"
    "It shows the lines it takes away and puts back, and asks on a terminal.\n"
    "\n"
    "  --yes   take it back without asking; without a terminal it only shows\n"
    "  --help  this text\n"
    "\n"
    "Exit status: 0 when taken back or only shown, 1 when there is nothing to\n"
    "take back or a file stands in the way (changed since, damaged, unreadable,\n"
    "or the accounts open elsewhere), 2 for a usage error.\n";

namespace {

constexpr std::string_view command = "accounts undo";

struct UndoRequest {
  bool yes = false;
  bool help = false;
};

// Returns what is wrong with the first word it cannot use, or an empty string when every word was
// understood.
std::string readUndoOptions(std::span<const std::string_view> arguments, UndoRequest& request) {
  for (const std::string_view word : arguments) {
    if (isHelpOption(word)) {
      request.help = true;
    } else if (word == "--yes") {
      request.yes = true;
    } else {
      return (word.starts_with("-") ? "unknown option " : "it takes no words, not ") + quotedWord(word);
    }
  }
  return {};
}

// The lines of both lists up to the end they share, which the change did not
// really touch (a ledger's closing line, written again after an added line).
std::size_t sharedEnd(const std::vector<std::string>& taken, const std::vector<std::string>& restored) {
  std::size_t shared = 0;
  // The size checks come first, so the index from the end cannot wrap below zero when a list is
  // empty or wholly shared. With taken {A, END} and restored {END}, shared becomes 1 and only A
  // counts as taken away.
  while (shared < taken.size() && shared < restored.size() &&
         taken[taken.size() - 1 - shared] == restored[restored.size() - 1 - shared])
    ++shared;
  return shared;
}

void showLines(std::ostream& out, Charset charset, const std::string& heading, const std::vector<std::string>& lines,
               std::size_t count) {
  // No heading stands over an empty list, as when a change only added lines and nothing is put
  // back.
  if (count == 0) return;
  showMessage(out, charset, heading + "\n");
  for (std::size_t i = 0; i < count; ++i) out << "  " << shownText(lines[i], charset) << '\n';
}

// What taking the change back does, file by file and line by line.
void showPlan(std::ostream& out, Charset charset, const UndoPlan& plan) {
  showMessage(out, charset, "The last change: " + shownText(plan.change->what, charset) + ".\n");
  for (const FileToRestore& file : plan.files) {
    const std::size_t shared = sharedEnd(file.taken, file.restored);
    const std::size_t taken = file.taken.size() - shared;
    const std::size_t restored = file.restored.size() - shared;
    // Both texts have the same lines, so the file is left out of the display.
    if (taken == 0 && restored == 0) continue;
    const std::string name = shownText(file.path, charset);
    showLines(out, charset,
              name + ": " + countedText(static_cast<std::int64_t>(taken), "line", "lines") + " taken away:", file.taken,
              taken);
    showLines(out, charset,
              name + ": " + countedText(static_cast<std::int64_t>(restored), "line", "lines") + " put back:",
              file.restored, restored);
  }
}

int fileInTheWay(std::ostream& err, Charset charset, const FileProblem& problem) {
  showMessage(err, charset, std::string(command) + ": " + problem.describe() + "; nothing was taken back.\n");
  return commandFileInTheWay;
}

// Whether the person at the terminal answers yes.
bool answeredYes(std::ostream& out, std::istream& in) {
  out << "Take it back? [y/N] " << std::flush;
  std::string answer;
  // End of input or a read error counts as no; the line end closes the prompt's line, so the next
  // message starts on its own.
  if (!std::getline(in, answer)) {
    out << '\n';
    return false;
  }
  // The match is exact: an empty answer, Yes, or y with a space after it is a no.
  return answer == "y" || answer == "Y" || answer == "yes";
}

// Takes the change back under the lock, once the files are checked again.
int takeBackShown(Host& host, const UndoPlan& shown, std::ostream& out, std::ostream& err, Charset charset,
                  LockTaker takeLock) {
  if (!openForChange(host.disk, takeLock, err, charset, command)) return commandFileInTheWay;
  // The first plan was read without the lock, so another copy may have written since; this one is
  // what takeBack carries out.
  FileResult<UndoPlan> plan = planUndo(host.disk);
  if (plan.failed()) return fileInTheWay(err, charset, plan.problem());
  // Comparing left as well as change catches a record with the same last change but other ones
  // before it.
  if (plan.value().change != shown.change || plan.value().left != shown.left) {
    showMessage(err, charset,
                std::string(command) +
                    ": accounts.history was changed while the question was asked; nothing was "
                    "taken back. Run it again to see the last change now.\n");
    return commandFileInTheWay;
  }
  if (ChangeResult back = takeBack(host.disk, plan.value()); back.failed()) {
    showMessage(err, charset,
                std::string(command) + ": " + back.problem().describe() +
                    afterFailedChange(back.problem(), "nothing was taken back"));
    return commandFileInTheWay;
  }
  // Taking back a posting removes its lines but leaves its months counted as posted, so the
  // message says that they will not come again.
  const bool posting = shown.change->what == monthlyPostingChange;
  showMessage(out, charset,
              "Taken back: " + shownText(shown.change->what, charset) + ".\n" +
                  (posting ? "The months stay counted as posted: they will not be posted again.\n" : "") +
                  (shown.left.empty() ? "Nothing more is recorded to take back.\n"
                                      : countedText(static_cast<std::int64_t>(shown.left.size()), "change", "changes") +
                                            " recorded before it, which accounts undo takes back in turn.\n"));
  return commandDone;
}

}  // namespace

int undoCommand(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
                const OutputKind& outKind, std::istream& in, LockTaker takeLock) {
  const Charset charset = outKind.charset;
  UndoRequest request;
  const std::string error = readUndoOptions(arguments, request);
  // Help is given only when the whole command line is good: --help beside an unknown word is
  // refused.
  if (request.help && error.empty()) {
    out << undoUsage;
    return answerWritten(out);
  }
  if (!error.empty()) return refuseWords(err, charset, command, error);
  FileResult<UndoPlan> plan = planUndo(host.disk);
  if (plan.failed()) return fileInTheWay(err, charset, plan.problem());
  // An empty record is no failure of planUndo, yet it ends with the same status as a file in the
  // way.
  if (!plan.value().change) {
    showMessage(out, charset, "Nothing to take back.\n");
    return commandFileInTheWay;
  }
  showPlan(out, charset, plan.value());
  // Without a terminal there is nobody to ask, so in is not read and showing the plan counts as
  // done.
  if (!request.yes && !outKind.isTerminal) {
    showMessage(out, charset, "Nothing was taken back: accounts undo --yes takes it back.\n");
    return commandDone;
  }
  if (!request.yes && !answeredYes(out, in)) {
    showMessage(out, charset, "Nothing was taken back.\n");
    return commandDone;
  }
  // What was shown is compared with the record under the lock; the files'
  // texts are read again there.
  plan.value().files.clear();
  // takeBackShown uses only change and left of this plan, so the emptied files are not missed.
  return takeBackShown(host, plan.value(), out, err, charset, takeLock);
}

int runUndo(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
            const OutputKind& outKind) {
  return undoCommand(host, arguments, out, err, outKind, std::cin, lockInstance);
}
