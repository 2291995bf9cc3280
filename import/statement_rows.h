#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/step_result.h"
#include "ledger/calendar_date.h"
#include "ledger/exact_decimal.h"

// A bank statement read through its rules file: each data row as the
// transaction it asks for, before anything is compared with the ledgers.

struct StatementRow {
  std::size_t line = 0;    // the statement's line where the row starts, from 1
  bool toSavings = false;  // account savings (else current)
  CalendarDate date;
  ExactDecimal amount;                  // exactly as the statement gives it, signed
  std::string description;              // as the statement gives it
  std::string code;                     // the bank's own id of the row; empty when none
  std::optional<std::string> type;      // none: no rule typed it and there is no default
  std::optional<std::string> who;       // none: no rule and no default gave one
  std::optional<ExactDecimal> balance;  // the bank's balance after the row, when a field gives it
};

struct Statement {
  std::vector<StatementRow> rows;  // oldest first (a newest-first statement is turned round), skipped rows left out
  std::vector<std::string> notes;  // what the user should know, such as assignments of hledger's that mean nothing here
};

// The statement's rows by its rules; or why it cannot be read, naming the
// file, its line and the field (a statement row) or the line (a rules file
// line), in one sentence without a final full stop. Nothing is guessed.
[[nodiscard]] Result<std::string, Statement> readStatement(std::string_view statementBytes, std::string_view rulesText,
                                                           std::string_view statementName, std::string_view rulesName);
