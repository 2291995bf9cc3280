#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "report/month_grid.h"
#include "text/charset.h"

// The widest grid a screen line holds.
inline constexpr std::size_t screenWidth = 79;

// Writes the table as aligned text: types left, figures right, two spaces
// between columns, each as wide as its widest cell. A type is shown with its
// control characters escaped and measured by the columns it takes on a
// terminal of the charset (text/shown_text.h). Written in pieces, never
// held whole.
void writeGrid(std::ostream& out, const ReportTable& table, Charset charset);

// The first month of the widest window ending at window.last, starting no
// earlier than window.first, whose grid (writeGrid) fits screenWidth;
// window.last when not even that one month fits. Each column's width is
// found once, so the time goes with the cells, not with the months tried.
Month fittedFirstMonth(const MonthGrid& grid, MonthWindow window, Charset charset);

// Writes the table as CSV (RFC 4180, CRLF line ends), in pieces. A label
// that a spreadsheet would take for a formula is written as text. Each type
// keeps its bytes, for a spreadsheet, unless the CSV goes to a terminal, whose
// charset is given: then its control characters are shown escaped, as in the
// grid.
void writeCsv(std::ostream& out, const ReportTable& table, std::optional<Charset> terminal);
// The same CSV as one text.
std::string csvText(const ReportTable& table, std::optional<Charset> terminal);

// One line per month of the table: a bar for money out and one for money
// in, the largest figure filling the bar's width. Block characters when the
// output speaks UTF-8, # and = otherwise.
std::string chartText(const MonthGrid& grid, const ReportTable& table, bool utf8);
