#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/statement_rows.h"
#include "ledger/calendar_date.h"
#include "ledger/exact_decimal.h"
#include "ledger/imported_record.h"
#include "ledger/transaction_record.h"

// What an import does with each row of a statement, decided from the
// statement, the two ledgers and the record of imported rows alone, before
// anything is written: which rows are new, which were imported before, which
// look like a line already in the books, and the lines and record the
// commit writes.

// A row's key: the account and the bank's own id when the row has one;
// otherwise the account, the date, the exact amount, the description with its
// spaces collapsed and its ASCII letters folded, and `occurrence`, its place
// among identical rows of its statement (from 1). Control bytes, tabs and %
// are written %XX, so that a key is one field of the record's line.
std::string importKey(const StatementRow& row, std::size_t occurrence);
// The part of the key that identical rows share (everything but the occurrence).
std::string identicalRowsKey(const StatementRow& row);

enum class RowFate {
  added,           // new: written by a commit
  addedAlso,       // looked like an existing line, written because --also named it
  importedBefore,  // in the record, its line still in the ledger
  heldBack,        // in the record, but its ledger line is gone
  mayRepeat,       // looks like an existing line that no import wrote: not written
  bookedAs,        // taken as that existing line (--same): recorded, not written
  untyped,         // no type or who-code: shown, never written
};

struct PlannedRow {
  RowFate fate = RowFate::added;
  std::int32_t like = 0;       // for mayRepeat, addedAlso, bookedAs: the number of the existing line
  std::string recordedAmount;  // the amount as the files write it
  bool amountChanged = false;  // the files cannot keep the statement's amount exactly
  std::string heldBackLine;    // for heldBack: the recorded line that is gone
};

struct AccountBalance {
  bool savings = false;
  CalendarDate date;   // the statement's last date with a balance for the account
  ExactDecimal bank;   // the bank's balance on it
  ExactDecimal books;  // the account's exact total on that date after the import
};

struct ImportPlan {
  std::vector<PlannedRow> rows;               // one for each statement row, in its order
  std::vector<TransactionRecord> newCurrent;  // the lines appended, in date order, numbered on
  std::vector<TransactionRecord> newSavings;
  ImportedRecord recordAdded;    // the rows the commit adds to the record, after the ones read
  std::size_t recordedRows = 0;  // their number
  std::vector<AccountBalance> balances;

  bool changesFiles() const { return recordedRows > 0; }
};

struct ImportChoices {
  std::vector<std::size_t> also;  // row numbers, from 1
  std::vector<std::size_t> same;
};

struct Books {
  const Ledger* current = nullptr;
  const Ledger* savings = nullptr;
  const ImportedRecord* record = nullptr;
};

// The plan, or why the choices cannot be followed (a row named that is no
// near match, a row named twice), one sentence without a full stop.
[[nodiscard]] Result<std::string, ImportPlan> planImport(const Statement& statement, const Books& books,
                                                         const ImportChoices& choices);

// Whether the row's type and who-code can be kept in a ledger line; or, for
// a row that has both, why not (a statement row naming its line).
std::optional<std::string> rowWordsRefusal(const StatementRow& row, std::string_view statementName);
