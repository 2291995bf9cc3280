#pragma once

#include <optional>
#include <string_view>

#include "export/household_books.h"
#include "export/output_pieces.h"
#include "text/charset.h"

// The books as CSV (RFC 4180, CRLF line ends): a heading, then one row per
// transaction with a calendar date, current.txt's in file order, then
// savings.txt's: date (YYYY-MM-DD), account (current or savings), number,
// type, who-code and amount, with the type and the who-code kept byte for
// byte, never as a formula, unless the CSV goes to a terminal, whose charset
// is given: then their control characters are shown escaped
// (text/shown_text.h), as the report's CSV shows them. A commodity, when
// given, fills a last column.
void writeCsv(const HouseholdBooks& books, std::string_view commodity, std::optional<Charset> terminal,
              OutputPieces& out);
