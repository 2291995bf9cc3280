#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/console.h"

inline constexpr std::string_view amountPrompt =
    "insert the amount (if you are deducting from \nthis account press - before entering the value): ";

// The next whitespace-separated word the user typed; nullopt at the end of input.
std::optional<std::string> readAnswerWord(std::istream& in);

// Drops the rest of the typed line, so that answers typed ahead of a refusal
// are not taken as menu selections: the next menu read sees only what comes
// after the line.
void dropTypedLine(std::istream& in);

// Refuses an answer: shows the reason on a line of its own and drops the
// rest of the typed line.
void refuseAnswer(Console& console, std::string_view reason);

// Shows the amount prompt and reads the answer. An answer that is not wholly
// a finite number is refused, naming what was not added; nullopt then, and at
// the end of input.
std::optional<float> askAmount(Console& console, std::string_view whatWouldBeAdded);

// Refuses, as a bad amount is refused, an amount that would make the current
// account's total too large to hold: added to `total` in single precision, as
// the views add it, it would no longer be a finite number. True when refused.
bool refusedForTotal(Console& console, float total, float amount, std::string_view whatWouldBeAdded);
