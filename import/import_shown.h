#pragma once

#include <ostream>
#include <string>

#include "import/import_plan.h"
#include "import/statement_rows.h"
#include "text/charset.h"

// What an import shows: the table of the statement's rows with what happens
// to each, then the lines that explain it. Text from the statement is shown
// through shown_text.h, so nothing in it acts on the terminal.

// The table, a header and a line for each row. Its columns are as wide as
// their longest entry, so that a line keeps within 79 columns where the
// descriptions allow. Written to `out` in pieces, never held whole.
void writeImportTable(std::ostream& out, const Statement& statement, const ImportPlan& plan, Charset charset);

// How many rows fare how, in one sentence: "5 rows: 3 new, 2 imported before."
std::string importCounts(const ImportPlan& plan);

// The notes below the table: the amounts the files keep otherwise, the rows
// held back, what to do with near matches and untyped rows, the statement's
// own notes and the balance check. Each a message of its own.
std::string importNotes(const Statement& statement, const ImportPlan& plan);

// The number of rows a commit writes to the ledgers.
std::size_t rowsWritten(const ImportPlan& plan);
