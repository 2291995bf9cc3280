/*
 * Reads a rules file in one pass into layout settings, default assignments and if blocks, and then
 * works out which assignments apply to a statement row. The text is cut into meaningful lines,
 * handed in file order to a reader whose open-block state decides whether a line is a pattern, an
 * assignment or a directive; the first refusal ends the reading with its message. A last step
 * after the final line closes a block still open and turns field references into columns. Applying
 * the rules to a row only reads them: matching blocks are laid over a copy of the defaults.
 */
#include "import/import_rules.h"

#include <algorithm>
#include <array>
#include <utility>

#include "import/statement_amounts.h"
#include "import/statement_dates.h"
#include "terminal/keyboard_answers.h"
#include "text/quoted_word.h"
#include "text/shown_text.h"

namespace {

// hledger's assignments that mean nothing to the program, accepted so that a
// user's hledger rules file serves: accountN (the program books into the
// account its own `account` names), currency and currencyN (the files keep
// plain amounts), comment and commentN, description (a ledger line has
// neither; the row's description is read from the fields list), date2 (a
// line has one date), status (a line has none) and balance-type (the
// program compares balances itself).
bool isHledgerOnlyWord(std::string_view word) {
  // Up to two digits may follow a stem: currency and currency12 pass, account0 does not. A bare
  // account is turned down because it is the program's own assignment. A word such as accounts has
  // no number after its stem and ends at the list below, which does not know it.
  for (const std::string_view stem : {"account", "currency", "comment"}) {
    if (!word.starts_with(stem)) continue;
    const std::string_view number = word.substr(stem.size());
    if (number.empty()) return stem != "account";
    if (number.size() <= 2 && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return number != "0";
  }
  return word == "description" || word == "date2" || word == "status" || word == "balance-type";
}

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// The views point into the rules text, so a line can be used only while that text lives.
struct RulesLine {
  std::size_t number = 0;
  bool indented = false;
  std::string_view word;   // the first word of the line
  std::string_view rest;   // the rest, without the spaces around it
  std::string_view whole;  // the line without the spaces around it
};

// The lines that say something: blank lines and comments (# or ; first) left out.
std::vector<RulesLine> meaningfulLines(std::string_view text) {
  std::vector<RulesLine> lines;
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    // Counted before blank lines and comments are dropped, so that a message names the line as an
    // editor shows it.
    ++number;
    // Text with Windows line ends leaves a \r before each \n; it is cut here so that it cannot end
    // up in the line's last word.
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string_view whole = withoutSpacesAround(line);
    if (whole.empty() || whole.front() == '#' || whole.front() == ';') continue;
    // A line of one word, such as newest-first, has no space to find: the word then reaches the
    // end and the rest is empty.
    const std::size_t wordEnd = std::min(whole.find_first_of(" \t"), whole.size());
    lines.push_back(
        {number, isSpace(line.front()), whole.substr(0, wordEnd), withoutSpacesAround(whole.substr(wordEnd)), whole});
  }
  return lines;
}

std::string atLine(std::string_view rulesName, std::size_t line, std::string_view what) {
  return shownText(rulesName) + " line " + std::to_string(line) + ": " + std::string(what);
}

// A reference of a field matcher to a field by name or number, resolved
// once the whole file, with its fields list anywhere, is read.
struct FieldReference {
  // Positions and not pointers, because both vectors go on growing while the file is read.
  std::size_t block = 0;
  std::size_t matcher = 0;
  std::string_view name;
  std::size_t line = 0;
};

// Call read for each line in order and finish once after the last. After a refusal the rules are
// only partly filled, and readImportRules returns the message in their place.
struct RulesReader {
  std::string_view rulesName;
  ImportRules rules;
  std::vector<FieldReference> references;
  bool fieldsGiven = false;
  // True from an if line until the first unindented line after the block's assignments.
  bool blockOpen = false;
  bool blockHasAssignments = false;

  std::optional<std::string> read(const RulesLine& line);
  std::optional<std::string> closeBlock();
  std::optional<std::string> finish();

 private:
  std::optional<std::string> directive(const RulesLine& line);
  std::optional<std::string> matcher(const RulesLine& line, std::string_view text);
  std::optional<std::string> assignment(const RulesLine& line, RuleAssignments& into, bool inBlock);
  std::optional<std::string> fieldsList(const RulesLine& line);
  std::optional<std::string> refused(const RulesLine& line, std::string_view what) const {
    return atLine(rulesName, line.number, what);
  }
  void ignore(std::string_view word) {
    auto& words = rules.ignoredWords;
    if (std::find(words.begin(), words.end(), word) == words.end()) words.emplace_back(word);
  }
};

// Indentation separates a block's assignments from its patterns. After an if, unindented lines are
// patterns until the first indented one; from then on an unindented line ends the block and is
// read as a directive. A directive placed before the block's first indented rule is therefore
// taken as a pattern. Blank lines do not end a block, since meaningfulLines has dropped them.
std::optional<std::string> RulesReader::read(const RulesLine& line) {
  if (line.indented) {
    if (!blockOpen) return refused(line, "an indented rule stands outside an if block");
    if (rules.blocks.back().matchers.empty()) return refused(line, "the if block above has no pattern");
    blockHasAssignments = true;
    return assignment(line, rules.blocks.back().assignments, true);
  }
  if (blockOpen && !blockHasAssignments) return matcher(line, line.whole);
  if (auto problem = closeBlock()) return problem;
  return directive(line);
}

// Does nothing when no block is open, so that read and finish can call it without a test. The
// refusal names the line of the if, as the line that closes the block may stand well below it.
std::optional<std::string> RulesReader::closeBlock() {
  if (!blockOpen) return std::nullopt;
  blockOpen = false;
  if (blockHasAssignments) return std::nullopt;
  return atLine(rulesName, rules.blocks.back().line, "the if block has no rule indented under it");
}

// The text is either what follows the if on its own line or a whole line under it. The & is taken
// off before the %, so "& %code 12" is the pattern 12 on the field code, joined to the pattern
// before it. A % with a space straight after it has an empty name and is refused.
std::optional<std::string> RulesReader::matcher(const RulesLine& line, std::string_view text) {
  RuleBlock& block = rules.blocks.back();
  const bool andWithPrevious = text.starts_with('&');
  if (andWithPrevious) {
    if (block.matchers.empty()) return refused(line, "a pattern starting with & has no pattern before it");
    text = withoutSpacesAround(text.substr(1));
  }
  std::string_view fieldName;
  if (text.starts_with('%')) {
    const std::size_t nameEnd = std::min(text.find_first_of(" \t"), text.size());
    fieldName = text.substr(1, nameEnd - 1);
    text = withoutSpacesAround(text.substr(nameEnd));
    if (fieldName.empty()) return refused(line, "a % names no field");
  }
  if (text.empty()) return refused(line, "the pattern is empty");
  auto pattern = compileRowPattern(text);
  if (pattern.failed())
    return refused(line, "the pattern " + quotedWord(text) + " cannot be read: " + withoutFullStop(pattern.failure()));
  // Must come before the matcher is added: the current size is then the position the matcher is
  // about to take.
  if (!fieldName.empty())
    references.push_back({rules.blocks.size() - 1, block.matchers.size(), fieldName, line.number});
  block.matchers.push_back({std::nullopt, std::move(pattern.value()), andWithPrevious});
  return std::nullopt;
}

// Six digits at most keep the value to 999999, so the sum cannot overflow. Signs, spaces and empty
// text give nothing; 0 is a valid number here, and callers that need more test for it.
std::optional<std::size_t> smallNumber(std::string_view text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  std::size_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return value;
}

std::optional<char> separatorNamed(std::string_view name) {
  if (name == "," || name == ";" || name == "|") return name.front();
  if (name.size() == 3 && (name[0] == 't' || name[0] == 'T') && (name[1] == 'a' || name[1] == 'A') &&
      (name[2] == 'b' || name[2] == 'B'))
    return '\t';
  return std::nullopt;
}

// Reached only with no block open. A directive given twice keeps its later value, except fields,
// which is refused. Words not known here are tried as assignments to the defaults; as these are
// kept apart from the blocks, a default written below a block still yields to it.
std::optional<std::string> RulesReader::directive(const RulesLine& line) {
  const std::string_view word = line.word;
  const std::string_view rest = line.rest;
  if (word == "if") {
    rules.blocks.push_back({line.number, {}, {}});
    blockOpen = true;
    // Left true by an earlier block, this would make read take the next pattern line for a
    // directive.
    blockHasAssignments = false;
    return rest.empty() ? std::nullopt : matcher(line, rest);
  }
  if (word == "skip") {
    const auto count = rest.empty() ? std::optional<std::size_t>(1) : smallNumber(rest);
    if (!count) return refused(line, "skip takes a number of lines, such as skip 1");
    rules.skipRecords = *count;
    return std::nullopt;
  }
  if (word == "separator") {
    const auto separator = separatorNamed(rest);
    if (!separator) return refused(line, "the separator must be one of , ; | TAB");
    rules.separator = *separator;
    return std::nullopt;
  }
  if (word == "fields") return fieldsList(line);
  if (word == "date-format") {
    if (const auto why = dateFormatRefusal(rest))
      return refused(line, "the date-format " + quotedWord(rest) + " cannot be read: " + *why);
    rules.dateFormat = std::string(rest);
    return std::nullopt;
  }
  if (word == "decimal-mark") {
    if (rest != "." && rest != ",") return refused(line, "the decimal-mark must be . or ,");
    rules.decimalMark = rest.front();
    return std::nullopt;
  }
  if (word == "newest-first") {
    if (!rest.empty()) return refused(line, "newest-first takes nothing after it");
    rules.newestFirst = true;
    return std::nullopt;
  }
  if (word == "encoding") {
    const auto encoding = statementEncodingNamed(rest);
    if (!encoding) return refused(line, "the encoding must be one of utf-8, iso-8859-1, iso-8859-15, windows-1252");
    rules.encoding = *encoding;
    return std::nullopt;
  }
  return assignment(line, rules.defaults, false);
}

// Serves the top of the file and the blocks alike; `into` says whose assignments are filled.
// Within one target a repeated assignment replaces the earlier one.
std::optional<std::string> RulesReader::assignment(const RulesLine& line, RuleAssignments& into, bool inBlock) {
  const std::string_view word = line.word;
  const std::string_view rest = line.rest;
  if (word == "account") {
    if (rest != "current" && rest != "savings") return refused(line, "the account must be current or savings");
    // current is stored as false and not left empty, so that a block can bring a row back to
    // current over a default of savings.
    into.toSavings = rest == "savings";
    return std::nullopt;
  }
  if (word == "type" || word == "who") {
    // The menu's own checks of its answers, so that a row's line is one the menu would write.
    const std::string refusal = word == "type"
                                    ? checkWordAnswer<9>(rest, "the type", "statement", Charset::utf8).refusal
                                    : checkWordAnswer<4>(rest, "the who-code", "statement", Charset::utf8).refusal;
    if (!refusal.empty()) return refused(line, withoutFullStop(refusal));
    (word == "type" ? into.type : into.who) = std::string(rest);
    return std::nullopt;
  }
  // At the top of the file skip never gets here, because directive takes it as the count of header
  // records.
  if (word == "skip" && inBlock) {
    if (!rest.empty()) return refused(line, "skip in an if block takes nothing after it");
    into.skip = true;
    return std::nullopt;
  }
  if (isHledgerOnlyWord(word)) {
    ignore(word);
    return std::nullopt;
  }
  return refused(line, quotedWord(word) + " is no rule of an import's rules file");
}

// An empty name passes, since all_of holds over nothing. That lets a list leave a column out:
// "date,,amount" puts amount at column 2, counted from 0.
bool isFieldName(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// The column the fields list gives a field the program reads, by its name
// and by hledger's spelling for the first posting.
std::optional<std::size_t>* columnNamed(StatementColumns& columns, std::optional<std::size_t>& date,
                                        std::string_view name) {
  // Two spellings share one target, so a list with both amount and amount1 is refused as naming a
  // field twice. The date comes separately because StatementColumns keeps it as a plain number,
  // which cannot show whether it was given.
  const std::array<std::pair<std::string_view, std::optional<std::size_t>*>, 11> known = {{
      {"date", &date},
      {"description", &columns.description},
      {"amount", &columns.amount},
      {"amount1", &columns.amount},
      {"amount-in", &columns.amountIn},
      {"amount1-in", &columns.amountIn},
      {"amount-out", &columns.amountOut},
      {"amount1-out", &columns.amountOut},
      {"balance", &columns.balance},
      {"balance1", &columns.balance},
      {"code", &columns.code},
  }};
  for (const auto& [known_name, column] : known)
    if (name == known_name) return column;
  return nullptr;
}

// The list is split at commas whatever the statement's own separator is. Each name is kept in its
// place, even one the program does not read, so that patterns can refer to it with % and positions
// match the columns.
std::optional<std::string> RulesReader::fieldsList(const RulesLine& line) {
  if (fieldsGiven) return refused(line, "a second fields list");
  fieldsGiven = true;
  std::optional<std::size_t> date;
  std::string_view rest = line.rest;
  for (std::size_t column = 0;; ++column) {
    const std::size_t comma = std::min(rest.find(','), rest.size());
    const std::string_view name = withoutSpacesAround(rest.substr(0, comma));
    if (!isFieldName(name))
      return refused(line, "the field name " + quotedWord(name) + " holds more than letters, digits, _ and -");
    rules.fieldNames.emplace_back(name);
    if (auto* known = columnNamed(rules.columns, date, name)) {
      if (known->has_value()) return refused(line, "the field " + std::string(name) + " is named twice");
      *known = column;
    }
    // The last name ends with the text and not with a comma. After a closing comma the loop turns
    // once more and adds an empty name.
    if (comma == rest.size()) break;
    rest.remove_prefix(comma + 1);
  }
  const StatementColumns& columns = rules.columns;
  if (!date) return refused(line, "the fields list names no date");
  rules.columns.date = *date;
  if (columns.amount && (columns.amountIn || columns.amountOut))
    return refused(line, "the fields list names both amount and amount-in or amount-out");
  if (!columns.amount && !columns.amountIn && !columns.amountOut)
    return refused(line, "the fields list names no amount, amount-in or amount-out");
  return std::nullopt;
}

std::optional<std::string> RulesReader::finish() {
  // A block that ends the file has no later line to close it, so its missing rules are found here.
  if (auto problem = closeBlock()) return problem;
  if (!fieldsGiven) return shownText(rulesName) + " has no fields list, which names the statement's columns";
  for (const FieldReference& reference : references) {
    std::optional<std::size_t> column;
    const auto& names = rules.fieldNames;
    // A name wins over a number: %2 is the second column, stored as 1, unless a field is itself
    // called 2. %0 is refused. A number past the end of the list is accepted, and blockMatches
    // then finds empty text there.
    const auto named = std::find(names.begin(), names.end(), reference.name);
    if (named != names.end()) column = static_cast<std::size_t>(named - names.begin());
    const auto number = smallNumber(reference.name);
    if (!column && number && *number > 0) column = *number - 1;
    if (!column)
      return atLine(rulesName, reference.line,
                    "the field %" + std::string(reference.name) + " is not in the fields list");
    rules.blocks[reference.block].matchers[reference.matcher].field = column;
  }
  return std::nullopt;
}

// Each matcher without & starts a new group; a group holds when all its matchers do, and the block
// when one group does. For A, &B, C that is (A and B) or C: with A true, B false and C true, the
// first group falls at B, C starts a second one, and the block matches. The first matcher never
// has &, so a group is always started before it is tested.
bool blockMatches(const RuleBlock& block, const std::vector<std::string>& fields, std::string_view rowText) {
  bool anyGroup = false;
  bool group = false;
  for (const RuleMatcher& matcher : block.matchers) {
    if (!matcher.andWithPrevious) {
      anyGroup = anyGroup || group;
      group = true;
    }
    if (!group) continue;
    const std::string_view text = !matcher.field                   ? rowText
                                  : *matcher.field < fields.size() ? std::string_view(fields[*matcher.field])
                                                                   : "";
    group = matcher.pattern.foundIn(text);
  }
  // The last group has no successor to add it to anyGroup, so it is counted here.
  return anyGroup || group;
}

// What `from` leaves unset keeps its earlier value. skip only adds up: once a matching block sets
// it, no later block can take it back.
void applyOver(RuleAssignments& into, const RuleAssignments& from) {
  if (from.toSavings) into.toSavings = from.toSavings;
  if (from.type) into.type = from.type;
  if (from.who) into.who = from.who;
  into.skip = into.skip || from.skip;
}

}  // namespace

Result<std::string, ImportRules> readImportRules(std::string_view text, std::string_view rulesName) {
  RulesReader reader{rulesName, {}, {}, false, false, false};
  // A rules file saved by a Windows editor may start with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  for (const RulesLine& line : meaningfulLines(text))
    if (auto problem = reader.read(line)) return *problem;
  if (auto problem = reader.finish()) return *problem;
  return std::move(reader.rules);
}

// With a default type A, a first matching block giving type B and a second giving only a who-code,
// the row gets type B and that who-code. Every block is tried, also after one that sets skip.
RuleAssignments assignmentsFor(const ImportRules& rules, const std::vector<std::string>& fields,
                               std::string_view rowText) {
  RuleAssignments assignments = rules.defaults;
  for (const RuleBlock& block : rules.blocks)
    if (blockMatches(block, fields, rowText)) applyOver(assignments, block.assignments);
  return assignments;
}
