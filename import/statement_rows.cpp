#include "import/statement_rows.h"

#include <algorithm>
#include <utility>

#include "import/csv_records.h"
#include "import/import_rules.h"
#include "import/statement_amounts.h"
#include "import/statement_dates.h"
#include "terminal/message.h"
#include "text/quoted_word.h"
#include "text/shown_text.h"

namespace {

// The text a row's patterns match, as hledger matches it: the fields joined
// with commas, their enclosing quotes gone (a field holding a comma reads
// as two).
std::string matchingText(const std::vector<std::string>& fields) {
  std::string text;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text += ',';
    text += fields[i];
  }
  return text;
}

// One data record read through the rules, for the messages that name its
// line and fields.
struct RecordReading {
  const ImportRules& rules;
  const CsvRecord& record;
  std::string_view statementName;

  std::string place() const { return shownText(statementName) + " line " + std::to_string(record.line); }
  std::string fieldPlace(std::size_t column) const { return place() + ", field " + rules.fieldNames[column]; }

  // The field's text without the spaces around it; or why the row has none.
  Result<std::string, std::string_view> field(std::size_t column) const {
    if (column >= record.fields.size())
      return place() + ": the row has no field " + rules.fieldNames[column] + " (it has " +
             countedText(static_cast<std::int64_t>(record.fields.size()), "field", "fields") +
             ", the fields list names it as field " + std::to_string(column + 1) + ")";
    return withoutSpacesAround(record.fields[column]);
  }

  // The text of a field the fields list may not name: empty then.
  Result<std::string, std::string_view> optionalField(const std::optional<std::size_t>& column) const {
    if (!column) return std::string_view();
    return field(*column);
  }

  // The amount of a field, none when it is empty.
  Result<std::string, std::optional<ExactDecimal>> amountIn(const std::optional<std::size_t>& column) const {
    const auto text = optionalField(column);
    if (text.failed()) return text.failure();
    if (text.value().empty()) return std::optional<ExactDecimal>();
    auto amount = statementAmount(text.value(), rules.decimalMark);
    if (amount.failed()) return fieldPlace(*column) + ": " + quotedWord(text.value()) + " is " + amount.failure();
    return std::optional<ExactDecimal>(amount.value());
  }

  Result<std::string, ExactDecimal> amount() const;
  Result<std::string, StatementRow> row(const RuleAssignments& assignments) const;
};

ExactDecimal magnitude(const ExactDecimal& value) { return value.isNegative() ? -value : value; }

// The row's amount: its amount field, or what comes in less the magnitude of
// what goes out, exactly one of the two giving an amount that is not zero.
Result<std::string, ExactDecimal> RecordReading::amount() const {
  const StatementColumns& columns = rules.columns;
  if (columns.amount) {
    auto amount = amountIn(columns.amount);
    if (amount.failed()) return amount.failure();
    if (!amount.value()) return fieldPlace(*columns.amount) + ": the row gives no amount";
    return *amount.value();
  }
  const auto in = amountIn(columns.amountIn);
  if (in.failed()) return in.failure();
  const auto out = amountIn(columns.amountOut);
  if (out.failed()) return out.failure();
  const bool inGiven = in.value() && !in.value()->isZero();
  const bool outGiven = out.value() && !out.value()->isZero();
  if (inGiven && outGiven) return place() + ": both amount-in and amount-out give an amount";
  if (!inGiven && !outGiven) return place() + ": neither amount-in nor amount-out gives an amount";
  return inGiven ? *in.value() : -magnitude(*out.value());
}

Result<std::string, StatementRow> RecordReading::row(const RuleAssignments& assignments) const {
  const StatementColumns& columns = rules.columns;
  const auto dateText = field(columns.date);
  if (dateText.failed()) return dateText.failure();
  const auto date = statementDate(dateText.value(), rules.dateFormat);
  if (date.failed()) return fieldPlace(columns.date) + ": " + quotedWord(dateText.value()) + " is " + date.failure();
  auto amount = this->amount();
  if (amount.failed()) return amount.failure();
  const auto description = optionalField(columns.description);
  if (description.failed()) return description.failure();
  const auto code = optionalField(columns.code);
  if (code.failed()) return code.failure();
  auto balance = amountIn(columns.balance);
  if (balance.failed()) return balance.failure();
  // Made whole at the end: GCC 12 with the sanitizers takes an optional
  // string assigned into a row made earlier for a read of one never made.
  return StatementRow{.line = record.line,
                      .toSavings = assignments.toSavings.value_or(false),
                      .date = date.value(),
                      .amount = std::move(amount.value()),
                      .description = std::string(description.value()),
                      .code = std::string(code.value()),
                      .type = assignments.type,
                      .who = assignments.who,
                      .balance = std::move(balance.value())};
}

std::string ignoredNote(const ImportRules& rules, std::string_view rulesName) {
  std::string words;
  for (const std::string& word : rules.ignoredWords) words += (words.empty() ? "" : ", ") + word;
  return "The rules in " + shownText(rulesName) + " for " + shownText(words) +
         " are hledger's and mean nothing to the import: they are left out.";
}

// Oldest first: a newest-first statement turned round, then the rows in
// date order, rows of one date in the order that gives. The dates are sorted
// with the rows' places, and each row moved once.
void putOldestFirst(std::vector<StatementRow>& rows, bool newestFirst) {
  if (newestFirst) std::reverse(rows.begin(), rows.end());
  const auto byDate = [](const StatementRow& a, const StatementRow& b) { return a.date < b.date; };
  if (std::is_sorted(rows.begin(), rows.end(), byDate)) {
    rows.shrink_to_fit();  // the room the rows grew in, given back before the ledgers are read
    return;
  }
  std::vector<std::pair<CalendarDate, std::size_t>> order;
  order.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) order.emplace_back(rows[i].date, i);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<StatementRow> sorted;
  sorted.reserve(rows.size());
  for (const auto& [date, at] : order) sorted.push_back(std::move(rows[at]));
  rows = std::move(sorted);
}

// Whether a block's pattern reads the whole row, which the rows then make
// their matching text for.
bool matchesWholeRows(const ImportRules& rules) {
  return std::any_of(rules.blocks.begin(), rules.blocks.end(), [](const RuleBlock& block) {
    return std::any_of(block.matchers.begin(), block.matchers.end(),
                       [](const RuleMatcher& matcher) { return !matcher.field; });
  });
}

}  // namespace

Result<std::string, Statement> readStatement(std::string_view statementBytes, std::string_view rulesText,
                                             std::string_view statementName, std::string_view rulesName) {
  auto rules = readImportRules(rulesText, rulesName);
  if (rules.failed()) return rules.failure();
  const auto text = statementAsUtf8(statementBytes, rules.value().encoding);
  if (text.failed()) return shownText(statementName) + " cannot be read: " + withoutFullStop(text.failure());
  // Each record is read into its row as the CSV reading reaches it, so that
  // the records are never held beside the rows. A row that cannot be read
  // refuses the statement only once the whole text is known to be CSV: a
  // text that is not is refused as such first.
  Statement statement;
  std::optional<std::string> refusal;
  std::size_t records = 0;
  const bool wholeRows = matchesWholeRows(rules.value());
  const auto read = eachCsvRecord(text.value(), rules.value().separator, [&](const CsvRecord& record) {
    if (refusal || records++ < rules.value().skipRecords) return;
    const RuleAssignments assignments =
        assignmentsFor(rules.value(), record.fields, wholeRows ? matchingText(record.fields) : std::string());
    if (assignments.skip) return;
    auto row = RecordReading{rules.value(), record, statementName}.row(assignments);
    if (row.failed())
      refusal = std::move(row.failure());
    else
      statement.rows.push_back(std::move(row.value()));
  });
  if (read.failed()) return shownText(statementName) + " cannot be read as CSV: " + withoutFullStop(read.failure());
  if (refusal) return *refusal;
  putOldestFirst(statement.rows, rules.value().newestFirst);
  if (!rules.value().ignoredWords.empty()) statement.notes.push_back(ignoredNote(rules.value(), rulesName));
  return statement;
}
