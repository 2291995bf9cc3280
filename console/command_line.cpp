/*
 * Answers a command line that has arguments, and leaves one without any to the caller by returning
 * no status. answerCommandLine picks the subcommand, the help or version text, or the refusal.
 * answerOnStandardStreams wraps it for the real streams: it turns a lack of memory into a message
 * and a status, then flushes the output and lets a failed write decide the final status. The
 * subcommands come from the caller, and both the lookup and the usage text work from that one
 * list.
 */
#include "console/command_line.h"

#include <algorithm>
#include <iostream>
#include <new>

#include "terminal/message.h"
#include "terminal/output_watch.h"
#include "text/quoted_word.h"

namespace {

constexpr int answeredExitStatus = 0;
// A command line that is not understood.
constexpr int misuseExitStatus = 2;
// What was asked for could not be written out, or held in memory.
constexpr int unwrittenExitStatus = 1;

bool isHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }

// Returns a pointer into the caller's list, valid as long as that list is, or null when no name
// matches exactly.
const Subcommand* findSubcommand(std::span<const Subcommand> subcommands, std::string_view name) {
  for (const Subcommand& subcommand : subcommands)
    if (subcommand.name == name) return &subcommand;
  return nullptr;
}

// The first argument that is not understood: after --help or --version,
// whatever follows them.
std::string_view notUnderstood(std::span<const std::string_view> arguments) {
  // Needs at least one argument. For "--help foo" the answer is foo, as --help itself is known;
  // for "foo bar" it is foo.
  if (arguments.size() > 1 && (isHelp(arguments[0]) || arguments[0] == "--version")) return arguments[1];
  return arguments[0];
}

}  // namespace

std::string usageText(std::span<const Subcommand> subcommands) {
  std::string text = subcommands.empty() ? "Usage: accounts [--help | --version]\n"
                                         : "Usage: accounts [--help | --version | COMMAND [ARGUMENTS]]\n";
  text +=
      "\n"
      "Keeps one household's current account and savings account. Started without arguments, it shows a "
      "numbered menu. It keeps its files (current.txt, savings.txt, monthtrans.txt, datestor.txt, today.txt, and the "
      "records accounts.history and accounts.imported) "
      "in the folder it is started from, so start it in the household's own folder.\n"
      "\n"
      "  -h, --help   show this text and end\n"
      "  --version    show the version and end\n";
  // Counted after the two leading spaces, to line up with the option lines above: "--version" has
  // 9 characters and 4 spaces, which makes 13.
  constexpr std::size_t optionColumn = 13;
  for (const Subcommand& subcommand : subcommands) {
    std::string name(subcommand.name);
    // Pads a short name to the column, so "report" gets 7 spaces. A name of 13 characters or more
    // still gets one space, so it never runs into its summary.
    name.resize(std::max(name.size() + 1, optionColumn), ' ');
    text += "  " + name + std::string(subcommand.summary) + '\n';
  }
  text += "\nMore: man accounts, and the README (on Windows, accounts.txt and README.md beside accounts.exe).\n";
  return wrapMessage(text);
}

std::string versionText() { return std::string("accounts ") + ACCOUNTS_VERSION + '\n'; }

std::optional<int> answerCommandLine(Host& host, std::span<const std::string_view> arguments,
                                     std::span<const Subcommand> subcommands, std::ostream& out, std::ostream& err,
                                     const OutputKind& outKind) {
  if (arguments.empty()) return std::nullopt;
  // Looked up before the options, and given whatever follows its name, so a --help after the name
  // reaches the subcommand and not the general usage.
  if (const Subcommand* subcommand = findSubcommand(subcommands, arguments[0]))
    return subcommand->run(host, arguments.subspan(1), out, err, outKind);
  if (arguments.size() == 1 && isHelp(arguments[0])) {
    out << usageText(subcommands) << std::flush;
    return answeredExitStatus;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    out << versionText() << std::flush;
    return answeredExitStatus;
  }
  // Also reached by --help or --version with a further word, since both are answered only when
  // they stand alone.
  const std::string argument = quotedWord(notUnderstood(arguments));
  showMessage(err, outKind.charset,
              (subcommands.empty() ? "accounts takes no arguments: " : "accounts takes no other arguments: ") +
                  argument + " is not understood.\n\n");
  err << usageText(subcommands) << std::flush;
  return misuseExitStatus;
}

std::optional<int> answerOnStandardStreams(Host& host, std::span<const std::string_view> arguments,
                                           std::span<const Subcommand> subcommands, Charset charset) {
  // Beyond this point arguments[0] exists, which the memory message and the second lookup below
  // rely on.
  if (arguments.empty()) return std::nullopt;
  OutputWatch watch(std::cout);
  std::optional<int> status;
  try {
    status = answerCommandLine(host, arguments, subcommands, std::cout, std::cerr, standardOutputKind(charset));
  } catch (const std::bad_alloc&) {
    // Names the command that ran short, and the status set below replaces the one that
    // answerCommandLine never returned.
    showMessage(std::cerr, charset,
                "accounts: there is " + notEnoughMemoryFor("what " + quotedWord(arguments[0]) + " asks for") + ".\n");
    status = unwrittenExitStatus;
  }
  // Output may sit in a buffer until now, so a full disk or closed pipe can first show at this
  // flush, after the command has returned its own status.
  if (const StepResult written = watch.flushed(); written.failed()) {
    const Subcommand* subcommand = findSubcommand(subcommands, arguments[0]);
    // All three must hold: a known subcommand, one that changes files, and status 0. An add that
    // returned 0 therefore keeps 0 when its output is lost, while a report that returned 0 ends
    // with 1, as does an add that was refused with 2.
    const bool changed = subcommand != nullptr && subcommand->changesFiles && status == answeredExitStatus;
    showMessage(std::cerr, charset,
                "accounts: standard output could not be written: " + written.reason() +
                    (changed ? ". The change is made all the same (exit status 0).\n" : ".\n"));
    std::cerr.flush();
    return changed ? status : unwrittenExitStatus;
  }
  return status;
}
