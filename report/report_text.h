#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "files/shown_text.h"
#include "report/month_grid.h"

// The widest grid a screen line holds.
inline constexpr std::size_t screenWidth = 79;

// The table as aligned text: types left, figures right, two spaces between
// columns, each as wide as its widest cell. A type is shown with its control
// characters escaped and measured by the columns it takes on a terminal
// (files/shown_text.h) as a terminal of the charset shows it.
std::string gridText(const ReportTable& table, Charset charset);
// The width of gridText's longest line, in columns.
std::size_t gridWidth(const ReportTable& table, Charset charset);

// The table as CSV (RFC 4180, CRLF line ends). A label that a spreadsheet
// would take for a formula is written as text. Each type keeps its bytes,
// for a spreadsheet, unless the CSV goes to a terminal, whose charset is
// given: then its control characters are shown escaped, as in the grid.
std::string csvText(const ReportTable& table, std::optional<Charset> terminal);

// One line per month of the table: a bar for money out and one for money
// in, the largest figure filling the bar's width. Block characters when the
// output speaks UTF-8, # and = otherwise.
std::string chartText(const MonthGrid& grid, const ReportTable& table, bool utf8);
