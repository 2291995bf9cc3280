/*
 * Splits a command's words into options and operands, finds the ledger an account name stands for,
 * and turns refusals and written answers into exit statuses.
 */
#include "terminal/command_words.h"

#include <algorithm>

#include "ledger/ledger_paths.h"
#include "terminal/message.h"

int refuseWords(std::ostream& err, Charset charset, std::string_view command, std::string_view why) {
  const std::string name(command);
  showMessage(err, charset, name + ": " + std::string(why) + ".\n" + name + " --help shows how it is used.\n");
  return commandRefused;
}

// The flush comes before the test because a failed write may show only once the buffer is written
// out.
int answerWritten(std::ostream& out) { return out.flush() ? commandDone : commandFileInTheWay; }

bool isHelpOption(std::string_view word) { return word == "--help" || word == "-h"; }

CommandWords splitCommandWords(std::span<const std::string_view> arguments,
                               std::initializer_list<std::string_view> valued) {
  CommandWords words;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view word = arguments[i];
    if (optionsEnded || !(word.starts_with("--") || isHelpOption(word))) {
      words.operands.push_back(word);
    } else if (word == "--") {
      // The "--" itself goes into neither list.
      optionsEnded = true;
    } else {
      words.options.push_back(word);
      // The next word is taken as the value whatever it looks like, even "--"; a valued option
      // that comes last is pushed alone.
      if (std::find(valued.begin(), valued.end(), word) != valued.end() && i + 1 < arguments.size())
        words.options.push_back(arguments[++i]);
    }
  }
  return words;
}

std::optional<std::string> ledgerNamed(std::string_view account) {
  if (account == "current") return currentLedgerPath;
  if (account == "savings") return savingsLedgerPath;
  return std::nullopt;
}
