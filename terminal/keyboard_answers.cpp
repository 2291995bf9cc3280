#include "terminal/keyboard_answers.h"

#include <limits>
#include <utility>

#include "ledger/amount_format.h"
#include "ledger/exact_decimal.h"
#include "ledger/number_text.h"
#include "terminal/message.h"
#include "text/shown_text.h"

std::optional<std::string> readAnswerWord(std::istream& in) {
  std::string word;
  if (!(in >> word)) return std::nullopt;
  return word;
}

void dropTypedLine(std::istream& in) { in.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }

void refuseAnswer(Console& console, std::string_view reason) {
  const std::string why(reason);
  showMessage(console, "\n" + why + "\n");
  dropTypedLine(console.in);
}

namespace {

// Why a typed amount was refused: a number beyond what can be kept is told as one.
std::string whyNotAnAmount(std::string_view answer) {
  if (isTooLargeAmount(answer)) return "The amount is too large to hold";
  if (isTooSmallAmount(answer)) return "The amount is too small to hold (it would be kept as 0)";
  return "The amount must be a number, such as 12.50 or -45";
}

}  // namespace

std::optional<TypedAmount> askAmount(Console& console, std::string_view whatWouldBeAdded) {
  console.out << amountPrompt;
  auto answer = readAnswerWord(console.in);
  if (!answer) return std::nullopt;
  const auto amount = parseWholeAmount(*answer);
  if (!amount) {
    refuseAnswer(console, whyNotAnAmount(*answer) + "; the " + std::string(whatWouldBeAdded) + " was not added.");
    return std::nullopt;
  }
  return TypedAmount{std::move(*answer), *amount};
}

std::optional<std::string> recordedAmountNote(const TypedAmount& amount) {
  const std::string recorded = formatAmount(amount.value);
  if (ExactDecimal::fromText(amount.text) == ExactDecimal::fromText(recorded)) return std::nullopt;
  return "The amount " + shownText(amount.text) + " is recorded as " + recorded +
         ": the files keep six significant digits.";
}
