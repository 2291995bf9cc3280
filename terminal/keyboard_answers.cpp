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
  showMessage(console, "\n" + why + "\n");
  dropTypedLine(console.in);
}

std::optional<float> askAmount(Console& console, std::string_view whatWouldBeAdded) {
  console.out << amountPrompt;
  const auto answer = readAnswerWord(console.in);
  if (!answer) return std::nullopt;
  const auto amount = parseWholeAmount(*answer);
  if (!amount)
    refuseAnswer(console,
                 (isTooLargeAmount(*answer) ? std::string("The amount is too large to hold")
                                            : std::string("The amount must be a number, such as 12.50 or -45")) +
                     "; the " + std::string(whatWouldBeAdded) + " was not added.");
  return amount;
}

bool refusedForTotal(Console& console, float total, float amount, std::string_view whatWouldBeAdded) {
  const float after = total + amount;
  if (std::isfinite(after)) return false;
  refuseAnswer(console, "The amount would make the current account's total too large to hold; the " +
                            std::string(whatWouldBeAdded) + " was not added.");
  return true;
}
