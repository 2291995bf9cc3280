// Stand-ins until the real ones land; removed at the merge.
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/statement_rows.h"

namespace {

// Also cuts the carriage return that a CRLF file leaves at the end of each line. What comes back
// is a view into the same text, so it must not outlive it.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// One set of rules holds for the whole statement: `fields` names the columns from left to right,
// while the account, type and who are copied into each row and not read from its record.
struct Rules {
  std::size_t skip = 0;
  std::vector<std::string> fields;
  bool toSavings = false;
  std::optional<std::string> type;
  std::optional<std::string> who;
};

// Gives at least one part, since text without a comma is a part itself. "date, ,amount" gives
// "date", "" and "amount": an empty name keeps its place, so a column can be passed over.
std::vector<std::string> commaSplit(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    parts.emplace_back(trimmed(text.substr(start, comma - start)));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

Result<std::string, Rules> readRules(std::string_view text, std::string_view name) {
  Rules rules;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank lines and # lines are left out, so that a message names the line as it
    // stands in the rules.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    const std::string_view value = space == std::string_view::npos ? std::string_view() : trimmed(line.substr(space));
    const std::string where = std::string(name) + " line " + std::to_string(lineNumber) + ": ";
    if (word == "skip") {
      // A bare "skip" leaves out one record. In "skip 12x" the number ends at the x, short of the
      // value's end, so the line is refused.
      rules.skip = 1;
      if (!value.empty() &&
          std::from_chars(value.data(), value.data() + value.size(), rules.skip).ptr != value.data() + value.size())
        return where + "skip takes a number";
    } else if (word == "fields") {
      rules.fields = commaSplit(value);
    } else if (word == "account" && (value == "current" || value == "savings")) {
      rules.toSavings = value == "savings";
    } else if (word == "type" && !value.empty()) {
      rules.type = std::string(value);
    } else if (word == "who" && !value.empty()) {
      rules.who = std::string(value);
    } else {
      return where + "the directive \"" + std::string(word) + "\" is not one the rules know";
    }
  }
  return rules;
}

struct Record {
  std::size_t line = 0;
  std::vector<std::string> fields;
};

// Records split on commas, fields in "..." with "" for a quote inside.
std::vector<Record> csvSplit(std::string_view text) {
  std::vector<Record> records;
  Record record{1, {}};
  std::string field;
  bool quoted = false;
  // Tells a record of empty fields from a blank line: a lone comma gives two empty fields and a
  // lone "" gives one, while a line with nothing on it gives no record.
  bool any = false;
  std::size_t line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        field += c;
      }
    } else if (c == '"') {
      quoted = any = true;
    } else if (c == ',') {
      record.fields.push_back(std::move(field));
      field.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      // CRLF is one line end; taken as two it would count the line twice.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any || !field.empty()) {
        record.fields.push_back(std::move(field));
        records.push_back(std::move(record));
      }
      field.clear();
      any = false;
      record = Record{++line, {}};
    } else {
      field += c;
      any = true;
    }
  }
  // The last record may end with the text instead of a line break.
  if (any || !field.empty()) {
    record.fields.push_back(std::move(field));
    records.push_back(std::move(record));
  }
  return records;
}

// Checks the shape before ExactDecimal reads it: "-12.50" passes, "1,234.50" stops at the comma,
// and "-" or "." fails for want of a digit.
std::optional<ExactDecimal> decimalOf(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::size_t at = !text.empty() && text.front() == '-' ? 1 : 0;
  std::size_t digits = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    if (text[at] >= '0' && text[at] <= '9') {
      ++digits;
    } else if (text[at] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  return ExactDecimal::fromText(text);
}

}  // namespace

Result<std::string, Statement> readStatement(std::string_view statementBytes, std::string_view rulesText,
                                             std::string_view statementName, std::string_view rulesName) {
  const auto rules = readRules(rulesText, rulesName);
  if (rules.failed()) return rules.failure();
  // The UTF-8 byte order mark would otherwise become part of the first record's first field.
  if (statementBytes.starts_with("\xEF\xBB\xBF")) statementBytes.remove_prefix(3);
  std::vector<Record> records = csvSplit(statementBytes);
  Statement statement;
  // `skip` counts records, not lines, so blank lines at the top do not use it up. A skip past the
  // last record gives a statement without rows.
  for (std::size_t r = rules.value().skip; r < records.size(); ++r) {
    const Record& record = records[r];
    StatementRow row;
    row.line = record.line;
    row.toSavings = rules.value().toSavings;
    row.type = rules.value().type;
    row.who = rules.value().who;
    bool dated = false;
    bool counted = false;
    for (std::size_t f = 0; f < rules.value().fields.size(); ++f) {
      const std::string& name = rules.value().fields[f];
      // A field missing at the record's end reads as empty, which an amount refuses and a balance
      // allows. Fields beyond those the rules name are ignored.
      const std::string value = f < record.fields.size() ? record.fields[f] : std::string();
      const std::string where = std::string(statementName) + " line " + std::to_string(record.line) + ", field " +
                                name + ": \"" + value + "\" ";
      if (name == "date") {
        const auto date = calendarDateOfIso(trimmed(value));
        if (!date) return where + "is not a day written YYYY-MM-DD";
        if (date->year < 2000 || date->year > 2099) return where + "is not within 2000 to 2099";
        row.date = *date;
        dated = true;
      } else if (name == "amount") {
        const auto amount = decimalOf(value);
        if (!amount) return where + "is not an amount";
        row.amount = *amount;
        counted = true;
      } else if (name == "balance" && !trimmed(value).empty()) {
        row.balance = decimalOf(value);
        if (!row.balance) return where + "is not an amount";
      } else if (name == "description") {
        row.description = value;
      } else if (name == "code") {
        row.code = std::string(trimmed(value));
      }
    }
    // A bad date or amount has already returned above, so this is reached only when the rules'
    // fields do not name both.
    if (!dated || !counted)
      return std::string(statementName) + " line " + std::to_string(record.line) + ": no date or no amount";
    statement.rows.push_back(std::move(row));
  }
  return statement;
}
