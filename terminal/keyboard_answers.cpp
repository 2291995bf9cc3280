/*
 * Reads typed answers word by word, checks them against what the files can keep, and words the
 * refusals. The check functions touch no stream, so the same rules serve menu answers and words
 * given with a command. askAmount joins the steps for an amount: prompt, read, check and, if need
 * be, refuse.
 */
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
  // Asked only once parseWholeAmount has refused the text, so whatever is neither too large nor
  // too small is told as not being a number.
  if (isTooLargeAmount(answer)) return "The amount is too large to hold";
  if (isTooSmallAmount(answer)) return "The amount is too small to hold (it would be kept as 0)";
  return "The amount must be a number, such as 12.50 or -45";
}

}  // namespace

std::optional<std::string> wordAnswerRefusal(std::string_view answer, std::size_t limit, std::string_view name,
                                             std::string_view whatWouldBeAdded, Charset charset) {
  const std::string notAdded = "; the " + std::string(whatWouldBeAdded) + " was not added.";
  if (answer.empty() || answer.find(' ') != std::string_view::npos)
    return std::string(name) + " must be one word, without spaces" + notAdded;
  // Bytes are counted, not letters: with a limit of 9, eight plain letters and one two-byte
  // accented letter make 10 and are refused.
  if (answer.size() > limit)
    return std::string(name) + " can be at most " + countedText(static_cast<std::int64_t>(limit), "byte", "bytes") +
           " in the file (an accented letter may take two)" + notAdded;
  if (holdsControlCharacter(answer, charset))
    return std::string(name) + " cannot hold a control character, such as Esc" + notAdded;
  return std::nullopt;
}

CheckedAnswer<TypedAmount> checkAmountAnswer(std::string answer, std::string_view whatWouldBeAdded) {
  const auto amount = parseWholeAmount(answer);
  if (!amount) return {{}, whyNotAnAmount(answer) + "; the " + std::string(whatWouldBeAdded) + " was not added."};
  return {TypedAmount{std::move(answer), *amount}, {}};
}

std::optional<TypedAmount> askAmount(Console& console, std::string_view whatWouldBeAdded) {
  console.out << amountPrompt;
  auto answer = readAnswerWord(console.in);
  if (!answer) return std::nullopt;
  CheckedAnswer<TypedAmount> checked = checkAmountAnswer(std::move(*answer), whatWouldBeAdded);
  // The caller gets nullopt here as at the end of input, but only here has a message been shown
  // and the rest of the line dropped.
  if (!checked.value) refuseAnswer(console, checked.refusal);
  return std::move(checked.value);
}

std::optional<std::string> recordedAmountNote(const TypedAmount& amount) {
  const std::string recorded = formatAmount(amount.value);
  // Comparing the two as strings would report 12.50 against 12.5 as a change; as decimals they are
  // equal.
  if (ExactDecimal::fromText(amount.text) == ExactDecimal::fromText(recorded)) return std::nullopt;
  return "The amount " + shownText(amount.text) + " is recorded as " + recorded +
         ": the files keep six significant digits.";
}
