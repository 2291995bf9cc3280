#include "terminal/keyboard_answers.h"

#include <cmath>
#include <limits>

#include "ledger/number_text.h"
#include "terminal/message.h"

std::optional<std::string> readAnswerWord(std::istream& in) {
  std::string word;
  if (!(in >> word)) return std::nullopt;
  return word;
}

void dropTypedLine(std::istream& in) { in.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }

void refuseAnswer(Console& console, std::string_view reason) {
  const std::string why(reason);
  showMessage(console.out, "\n" + why + "\n");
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

std::optional<float> askAmount(Console& console, std::string_view whatWouldBeAdded) {
  console.out << amountPrompt;
  const auto answer = readAnswerWord(console.in);
  if (!answer) return std::nullopt;
  const auto amount = parseWholeAmount(*answer);
  if (!amount)
    refuseAnswer(console, whyNotAnAmount(*answer) + "; the " + std::string(whatWouldBeAdded) + " was not added.");
  return amount;
}

bool refusedForTotal(Console& console, float total, float amount, std::string_view whatWouldBeAdded) {
  const float after = total + amount;
  if (std::isfinite(after)) return false;
  refuseAnswer(console, "The amount would make the current account's total too large to hold; the " +
                            std::string(whatWouldBeAdded) + " was not added.");
  return true;
}
