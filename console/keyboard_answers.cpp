/*
 * Reads one word of an answer, or nothing at the end of input, and words refusals. Refusing also
 * drops the rest of the line, so leftover words do not answer the next prompt.
 */
#include "console/keyboard_answers.h"

#include <limits>

std::optional<std::string> readAnswerWord(std::istream& in) {
  std::string word;
  if (!(in >> word)) return std::nullopt;
  return word;
}

void refuseAnswer(Console& console, std::string_view reason) {
  console.out << '\n' << reason << '\n';
  console.in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

std::string amountRefusal(std::string_view whatWasNotAdded) {
  return "The amount must be a number, such as 12.50 or -45; the " + std::string(whatWasNotAdded) +
         " was not added.";
}
