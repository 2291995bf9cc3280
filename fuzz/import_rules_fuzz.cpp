// The reading of a bank statement through its rules file: the input is the
// rules file, then a line "=== statement", then the statement; without that
// line the statement is empty. A statement that reads gives its rows oldest
// first, each dated with a day of the calendar from 2000 to 2099 and typed
// only with words the menu would keep; one that does not is refused in one
// sentence naming the statement or the rules file, never a final full stop.
#include <string>
#include <string_view>

#include "fuzz/fuzz_checks.h"
#include "import/statement_rows.h"
#include "ledger/calendar_date.h"

namespace {

using fuzz::require;

constexpr std::string_view statementMarker = "=== statement\n";
constexpr std::string_view statementName = "bank.csv";
constexpr std::string_view rulesName = "bank.rules";

bool keptWord(const std::optional<std::string>& word, std::size_t limit) {
  return !word || (!word->empty() && word->size() <= limit && word->find(' ') == std::string::npos);
}

void checkRows(const Statement& statement) {
  for (std::size_t i = 0; i < statement.rows.size(); ++i) {
    const StatementRow& row = statement.rows[i];
    require(row.line >= 1, "a row names a line of the statement");
    require(row.date.year >= 2000 && row.date.year <= 2099, "a row's year is one the files can write");
    require(calendarDateOfIso(isoDateText(row.date)) == row.date, "a row's date is a day of the calendar");
    require(i == 0 || !(row.date < statement.rows[i - 1].date), "rows come oldest first");
    require(keptWord(row.type, 9), "a row's type is one the menu would keep");
    require(keptWord(row.who, 4), "a row's who-code is one the menu would keep");
  }
  require(statement.notes.size() <= 1, "hledger's assignments give one note at most");
}

void checkRefusal(const std::string& refusal) {
  require(refusal.starts_with(statementName) || refusal.starts_with(rulesName),
          "a refusal names the statement or the rules file");
  require(!refusal.ends_with('.'), "a refusal has no final full stop");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::SplitInput input = fuzz::splitAtMarker(fuzz::asText(data, size), statementMarker);
  const std::string_view rules = input.first;
  const std::string_view statement = input.second.value_or(std::string_view());
  const auto read = readStatement(statement, rules, statementName, rulesName);
  if (read.done())
    checkRows(read.value());
  else
    checkRefusal(read.failure());
  const auto again = readStatement(statement, rules, statementName, rulesName);
  require(again.done() == read.done(), "a statement reads alike each time");
  return 0;
}
