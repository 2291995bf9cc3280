#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ledger/word.h"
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

// An amount as it was typed, and the value that is recorded.
struct TypedAmount {
  std::string text;
  float value = 0;
};

// An answer checked as the files will keep it: what it gives, or the
// reason it is refused, one sentence that names what was not added.
template <typename Value>
struct CheckedAnswer {
  std::optional<Value> value;
  std::string refusal;
};

// Why a word answer cannot be kept in a field of `limit` bytes, if it
// cannot: it must be one word (typed answers always are; an argument can
// be empty or hold a space), fit the field and hold no control character.
// `name` names the answer ("The type of payment").
std::optional<std::string> wordAnswerRefusal(std::string_view answer, std::size_t limit, std::string_view name,
                                             std::string_view whatWouldBeAdded, Charset charset);

template <std::size_t Limit>
CheckedAnswer<Word<Limit>> checkWordAnswer(std::string_view answer, std::string_view name,
                                           std::string_view whatWouldBeAdded, Charset charset) {
  if (auto refusal = wordAnswerRefusal(answer, Limit, name, whatWouldBeAdded, charset)) return {{}, *refusal};
  return {Word<Limit>::from(answer), {}};
}

// An amount answer: refused unless it is wholly a finite number that the
// files can keep.
CheckedAnswer<TypedAmount> checkAmountAnswer(std::string answer, std::string_view whatWouldBeAdded);

// The three answers of an entry given as words (a command's TYPE WHO
// AMOUNT), each checked as the menu checks its answer, the who-code kept in
// `WhoLimit` bytes.
template <std::size_t WhoLimit>
struct EntryAnswers {
  Word<9> type;
  Word<WhoLimit> who;
  TypedAmount amount;
};

// The entry, or the refusal of the first of its answers that is refused.
template <std::size_t WhoLimit>
CheckedAnswer<EntryAnswers<WhoLimit>> checkEntryAnswers(std::string_view type, std::string_view who,
                                                        std::string_view amount, std::string_view whatWouldBeAdded,
                                                        Charset charset) {
  const auto typed = checkWordAnswer<9>(type, "The type of payment", whatWouldBeAdded, charset);
  if (!typed.value) return {{}, typed.refusal};
  const auto person = checkWordAnswer<WhoLimit>(who, "Who made the payment", whatWouldBeAdded, charset);
  if (!person.value) return {{}, person.refusal};
  auto money = checkAmountAnswer(std::string(amount), whatWouldBeAdded);
  if (!money.value) return {{}, money.refusal};
  return {EntryAnswers<WhoLimit>{*typed.value, *person.value, std::move(*money.value)}, {}};
}

// Shows the amount prompt and reads the answer. An answer that is not wholly
// a finite number is refused, naming what was not added; nullopt then, and at
// the end of input.
std::optional<TypedAmount> askAmount(Console& console, std::string_view whatWouldBeAdded);

// The line that says what the files record when their six significant
// digits change the typed amount's value (15499.99 is recorded as 15500);
// nullopt when the value stays (12.50 is recorded as 12.5). Compared
// exactly, as decimals, never as floats.
std::optional<std::string> recordedAmountNote(const TypedAmount& amount);
