#pragma once

#include <initializer_list>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/charset.h"
#include "text/quoted_word.h"

// The exit statuses of the commands: done, a file in the way (or none
// could be read), a usage error or a refused answer.
inline constexpr int commandDone = 0;
inline constexpr int commandFileInTheWay = 1;
inline constexpr int commandRefused = 2;

// A command's arguments told apart: its options, each followed by its value
// when it takes one, and its operands (the words it works on). An option is
// a word that starts with "--", or -h; a word such as -45 is an operand, so
// that a negative amount is an amount. After "--" every word is an operand.
struct CommandWords {
  std::vector<std::string_view> options;
  std::vector<std::string_view> operands;
};

CommandWords splitCommandWords(std::span<const std::string_view> arguments,
                               std::initializer_list<std::string_view> valued = {});

// Says on `err` why the command (such as "accounts add") refuses its words,
// and where its usage is told; the status of a usage error.
int refuseWords(std::ostream& err, Charset charset, std::string_view command, std::string_view why);

// The status of an answer that changes no file, such as a usage: done when
// `out` took it whole, else 1, as for a file in the way.
[[nodiscard]] int answerWritten(std::ostream& out);

// --help or -h.
bool isHelpOption(std::string_view word);

// Reads an option's value into `target` with `read`, or says what is wrong
// with it: given twice, missing (`value` null) or not what it must be.
template <typename T, typename Read>
std::string readOptionValue(std::optional<T>& target, std::string_view option, const std::string_view* value, Read read,
                            std::string_view expected) {
  if (target) return std::string(option) + " is given twice";
  if (value == nullptr) return std::string(option) + " needs a value: " + std::string(expected);
  const auto parsed = read(*value);
  if (!parsed) return std::string(option) + " takes " + std::string(expected) + ", not " + quotedWord(*value);
  target = *parsed;
  return {};
}

// Reads a command's options in order, up to the first refusal. `take` is
// called with each word and a `valued(target, read, expected)` that reads
// the word after it into `target` (readOptionValue) and gives its refusal;
// it gives the word's refusal, empty when it took it. Gives the refusal, or
// an empty text when every word was taken.
template <typename Take>
std::string readEachOption(std::span<const std::string_view> arguments, Take take) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view option = arguments[i];
    const std::string_view* value = i + 1 < arguments.size() ? &arguments[i + 1] : nullptr;
    const auto valued = [&](auto& target, auto read, std::string_view expected) {
      ++i;
      return readOptionValue(target, option, value, read, expected);
    };
    if (std::string refusal = take(option, valued); !refusal.empty()) return refusal;
  }
  return {};
}

// The ledger an --account value names: current or savings.
std::optional<std::string> ledgerNamed(std::string_view account);
