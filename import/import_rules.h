#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/step_result.h"
#include "import/row_pattern.h"
#include "import/statement_text.h"

// A rules file of an import, in the syntax of hledger's CSV rules for what
// the two share: the statement's layout (skip, separator, fields,
// date-format, decimal-mark, newest-first, encoding), the program's own
// assignments (account, type, who) as defaults at the top and in if blocks,
// and skip in a block to leave its rows out.

// What the assignments of the top or of one if block give; none where they
// give nothing.
struct RuleAssignments {
  std::optional<bool> toSavings;
  std::optional<std::string> type;
  std::optional<std::string> who;
  bool skip = false;
};

// One matcher of an if block: a pattern on the whole row, or on one field.
struct RuleMatcher {
  std::optional<std::size_t> field;  // the field's column, from 0; none: the whole row
  RowPattern pattern;
  bool andWithPrevious = false;  // a line starting with &
};

struct RuleBlock {
  std::size_t line = 0;  // the rules file's line of its if
  std::vector<RuleMatcher> matchers;
  RuleAssignments assignments;
};

// The columns the fields list gives the fields the program reads.
struct StatementColumns {
  std::size_t date = 0;
  std::optional<std::size_t> description;
  std::optional<std::size_t> amount;
  std::optional<std::size_t> amountIn;
  std::optional<std::size_t> amountOut;
  std::optional<std::size_t> balance;
  std::optional<std::size_t> code;
};

struct ImportRules {
  std::size_t skipRecords = 0;  // header records before the data
  char separator = ',';
  std::vector<std::string> fieldNames;  // the fields list as written; empty names for columns left out
  StatementColumns columns;
  std::string dateFormat;  // empty: YYYY-MM-DD
  char decimalMark = '.';
  bool newestFirst = false;
  StatementEncoding encoding = StatementEncoding::utf8;
  RuleAssignments defaults;
  std::vector<RuleBlock> blocks;          // in file order
  std::vector<std::string> ignoredWords;  // hledger's assignments met, which mean nothing here, each once
};

// The rules of the text; or why they are none, naming the rules file and
// the line, in one sentence without a final full stop.
[[nodiscard]] Result<std::string, ImportRules> readImportRules(std::string_view text, std::string_view rulesName);

// The assignments that apply to a row whose fields are `fields` and whose
// matching text is `rowText`: the defaults, then every matching block in
// file order, a later assignment winning.
RuleAssignments assignmentsFor(const ImportRules& rules, const std::vector<std::string>& fields,
                               std::string_view rowText);
