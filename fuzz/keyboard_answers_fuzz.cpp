// Anything typed when adding a transaction or a monthly transaction. The
// screens take the answers exactly as word extraction splits them, keep to
// the word limits, refuse control characters in a type or who-code, take
// only amounts that are wholly finite numbers, drop the rest of the line
// after a refusal, and write only files that read back sound. The amount
// reader agrees with the C library wherever the text is plainly a decimal
// number.
#include <cerrno>
#include <cstdlib>

#include "console/add_monthly_transaction.h"
#include "console/add_transaction.h"
#include "fuzz/fuzz_checks.h"
#include "ledger/monthly_list.h"
#include "ledger/number_text.h"
#include "ledger/token_scanner.h"
#include "ledger/transaction_ledger.h"
#include "terminal/keyboard_answers.h"
#include "text/shown_text.h"

namespace {

using fuzz::require;

const std::string currentBefore = "1 01/15/07 Pay t 2500\n0 00/00/00 none n 0  \n";
const std::string monthlyBefore = "1 STO A -450\n0 none n 0  \n";

// The answers as the screen reads them: each word and where it ends.
struct Answer {
  std::string_view word;
  std::size_t end = 0;
};

// Typed words are taken whole, however long, and a byte-order mark is no
// separator: unlike the file readers, which cut and skip those.
std::vector<Answer> answersIn(std::string_view typed, std::size_t wanted) {
  std::vector<Answer> answers;
  std::size_t position = 0;
  while (answers.size() < wanted) {
    while (position < typed.size() && isWordSeparator(typed[position])) ++position;
    if (position == typed.size()) break;
    const std::size_t start = position;
    while (position < typed.size() && !isWordSeparator(typed[position])) ++position;
    answers.push_back({typed.substr(start, position - start), position});
  }
  return answers;
}

// After a refusal the rest of that typed line is dropped.
std::string_view afterLine(std::string_view typed, std::size_t from) {
  const std::size_t lineEnd = typed.find('\n', from);
  return lineEnd == std::string_view::npos ? std::string_view{} : typed.substr(lineEnd + 1);
}

// A typed word as the screen takes it: within its limit and free of control characters.
template <std::size_t Limit>
std::optional<Word<Limit>> acceptedWord(std::string_view word) {
  if (holdsControlCharacter(word)) return std::nullopt;
  return Word<Limit>::from(word);
}

bool plainDecimal(std::string_view word) { return word.find_first_not_of("0123456789+-.eE") == std::string_view::npos; }

void requireAgreesWithCLibrary(std::string_view word) {
  const std::string text(word);
  char* end = nullptr;
  errno = 0;
  const float reference = std::strtof(text.c_str(), &end);
  const bool wholeNumber = !text.empty() && end == text.c_str() + text.size();
  const auto amount = parseWholeAmount(word);
  if (amount) require(wholeNumber && *amount == reference, "an accepted amount is the number the C library reads");
  if (wholeNumber && errno == 0 && std::isfinite(reference) && plainDecimal(word))
    require(amount.has_value(), "a plain finite decimal number is accepted");
}

// Checks the screen's result against what the answers call for: the file
// with the new line, or unchanged; the typed text left for the menu.
void checkEntry(const std::string& path, const std::string& before, const std::string& expectedAfter,
                std::string_view left, std::string_view expectedLeft) {
  require(left == expectedLeft, "the menu sees exactly the typed text after the entry or the refused line");
  require(fuzz::readFile(path) == expectedAfter, "the file changes only by the entry the answers make");
  require(!std::filesystem::exists(path + ".new"), "no temporary file is left");
  fuzz::writeFile(path, before);
}

std::string withLine(const std::string& before, std::string_view endMarker, const std::string& line) {
  return before.substr(0, before.size() - endMarker.size()) + line + std::string(endMarker);
}

void checkAddTransaction(std::string_view typed) {
  fuzz::writeFile(currentLedgerPath, currentBefore);
  const std::string left = fuzz::runScreen(addTransaction, typed);
  const auto answers = answersIn(typed, 3);
  std::string after = currentBefore;
  std::string_view expectedLeft;
  const auto type = answers.size() > 0 ? acceptedWord<9>(answers[0].word) : std::nullopt;
  const auto who = answers.size() > 1 ? acceptedWord<4>(answers[1].word) : std::nullopt;
  const auto amount = answers.size() > 2 ? parseWholeAmount(answers[2].word) : std::nullopt;
  if (answers.size() > 0 && !type) {
    expectedLeft = afterLine(typed, answers[0].end);
  } else if (answers.size() > 1 && !who) {
    expectedLeft = afterLine(typed, answers[1].end);
  } else if (answers.size() > 2 && !amount) {
    expectedLeft = afterLine(typed, answers[2].end);
  } else if (amount) {
    expectedLeft = typed.substr(answers[2].end);
    after =
        withLine(currentBefore, ledgerEndMarker, recordLineText({2, *Word<8>::from("03/05/07"), *type, *who, *amount}));
    const LedgerLoad written = parseLedger(fuzz::readFile(currentLedgerPath), currentLedgerPath);
    require(!written.problem && written.records.size() == 2, "a ledger written from typed answers reads back sound");
  }
  if (answers.size() > 2) requireAgreesWithCLibrary(answers[2].word);
  checkEntry(currentLedgerPath, currentBefore, after, left, expectedLeft);
}

void checkAddMonthly(std::string_view typed) {
  fuzz::writeFile(monthlyListPath, monthlyBefore);
  const std::string left = fuzz::runScreen(addMonthlyTransaction, typed);
  const auto answers = answersIn(typed, 1);
  std::string after = monthlyBefore;
  std::string_view expectedLeft;
  if (!answers.empty()) {
    const auto amount = parseWholeAmount(answers[0].word);
    expectedLeft = amount ? typed.substr(answers[0].end) : afterLine(typed, answers[0].end);
    if (amount) {
      const MonthlyList list = parseMonthlyList(monthlyBefore, monthlyListPath).records;
      after = monthlyListText(list, {2, *Word<9>::from("STO"), 'A', *amount});
      require(!parseMonthlyList(fuzz::readFile(monthlyListPath), monthlyListPath).problem,
              "a list written from a typed amount reads back sound");
    }
  }
  checkEntry(monthlyListPath, monthlyBefore, after, left, expectedLeft);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view typed = fuzz::asText(data, size);
  checkAddTransaction(typed);
  checkAddMonthly(typed);
  return 0;
}
