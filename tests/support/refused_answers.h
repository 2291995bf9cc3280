#pragma once

#include <string>
#include <vector>

// Answers that option 3 refuses, and that `accounts add` refuses alike: a
// type, a who-code and an amount, which of them is refused, and the reason
// (without the line ends the menu puts around it).
struct RefusedAnswer {
  const char* type;
  const char* who;
  const char* amount;
  enum class Refused { type, who, amount } refused;
  std::string reason;
};

// The reasons for the transaction (option 3 and `accounts add`).
const std::vector<RefusedAnswer>& refusedAnswers();
