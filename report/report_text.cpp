#include "report/report_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "files/shown_text.h"
#include "ledger/csv_field.h"
#include "terminal/message.h"

namespace {

constexpr std::string_view columnGap = "  ";
constexpr std::string_view typeHeading = "type";
constexpr std::string_view totalHeading = "total";

std::string cellText(const std::optional<ExactDecimal>& cell) { return cell ? cell->text() : std::string(); }

// Each column's cells as text: the heading, the rows, the net change.
std::vector<std::vector<std::string>> columnsOf(const ReportTable& table, Charset charset) {
  std::vector<std::vector<std::string>> columns;
  std::vector<std::string> labels{std::string(typeHeading)};
  for (const ReportRow& row : table.rows) labels.push_back(shownText(row.label, charset));
  labels.push_back(table.net.label);
  columns.push_back(std::move(labels));
  const auto figures = [&](std::string heading, const auto& cellOf) {
    std::vector<std::string> column{std::move(heading)};
    for (const ReportRow& row : table.rows) column.push_back(cellOf(row));
    column.push_back(cellOf(table.net));
    columns.push_back(std::move(column));
  };
  for (std::size_t i = 0; i < table.months.size(); ++i)
    figures(monthText(table.months[i]), [i](const ReportRow& row) { return cellText(row.cells[i]); });
  figures(std::string(totalHeading), [](const ReportRow& row) { return row.total.text(); });
  return columns;
}

std::size_t widestOf(const std::vector<std::string>& column, Charset charset) {
  std::size_t widest = 0;
  for (const std::string& cell : column) widest = std::max(widest, shownColumns(cell, charset));
  return widest;
}

std::size_t widthOf(const std::vector<std::vector<std::string>>& columns, Charset charset) {
  std::size_t width = 0;
  for (const auto& column : columns) width += widestOf(column, charset);
  return width + columnGap.size() * (columns.size() - 1);
}

void appendCsvRow(std::string& csv, std::string_view label, const std::vector<std::string>& figures) {
  csv += csvField(label);
  for (const std::string& figure : figures) csv += ',' + figure;
  csv += "\r\n";
}

std::vector<std::string> figuresOf(const ReportRow& row) {
  std::vector<std::string> figures;
  for (const auto& cell : row.cells) figures.push_back(cellText(cell));
  figures.push_back(row.total.text());
  return figures;
}

}  // namespace

std::size_t gridWidth(const ReportTable& table, Charset charset) { return widthOf(columnsOf(table, charset), charset); }

std::string gridText(const ReportTable& table, Charset charset) {
  const auto columns = columnsOf(table, charset);
  std::string text;
  const std::size_t lines = columns.front().size();
  for (std::size_t line = 0; line < lines; ++line) {
    // A rule sets the net change apart from the types.
    if (line + 1 == lines) text += std::string(widthOf(columns, charset), '-') + '\n';
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::string& cell = columns[i][line];
      const std::size_t pad = widestOf(columns[i], charset) - shownColumns(cell, charset);
      if (i == 0) {
        text += cell + std::string(pad, ' ');
      } else {
        text += std::string(columnGap) + std::string(pad, ' ') + cell;
      }
    }
    text += '\n';
  }
  return text;
}

std::string csvText(const ReportTable& table, std::optional<Charset> terminal) {
  std::string csv;
  std::vector<std::string> headings;
  for (const Month month : table.months) headings.push_back(monthText(month));
  headings.emplace_back(totalHeading);
  appendCsvRow(csv, typeHeading, headings);
  for (const ReportRow& row : table.rows)
    appendCsvRow(csv, terminal ? shownText(row.label, *terminal) : row.label, figuresOf(row));
  appendCsvRow(csv, table.net.label, figuresOf(table.net));
  return csv;
}

std::string chartText(const MonthGrid& grid, const ReportTable& table, bool utf8) {
  constexpr std::size_t monthWidth = 7;
  constexpr std::size_t barWidth = (screenWidth - monthWidth - 2) / 2;
  const std::string outBlock = utf8 ? "\u2588" : "#";
  const std::string inBlock = utf8 ? "\u2591" : "=";
  const auto figure = [](const std::map<Month, ExactSum>& sums, Month month) {
    const auto found = sums.find(month);
    ExactDecimal value = found == sums.end() ? ExactDecimal() : found->second.value();
    return value.isNegative() ? -value : value;
  };
  ExactDecimal largest;
  for (const Month month : table.months)
    for (const auto* sums : {&grid.moneyOut, &grid.moneyIn})
      if (compare(figure(*sums, month), largest) > 0) largest = figure(*sums, month);
  const double scale = largest.isZero() ? 0 : barWidth / largest.approximate();
  // Any amount that is not zero gets at least one block.
  const auto blocksFor = [&](const ExactDecimal& value) -> std::size_t {
    if (value.isZero()) return 0;
    return std::clamp<std::size_t>(static_cast<std::size_t>(std::lround(value.approximate() * scale)), 1, barWidth);
  };
  const auto repeated = [](const std::string& block, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += block;
    return text;
  };
  std::string chart = wrapMessage("Money out (" + outBlock + ") and in (" + inBlock + ") by month; a full bar is " +
                                  largest.text() + ".\n");
  for (const Month month : table.months) {
    const std::size_t outBlocks = blocksFor(figure(grid.moneyOut, month));
    std::string line = monthText(month) + ' ' + repeated(outBlock, outBlocks) + std::string(barWidth - outBlocks, ' ') +
                       ' ' + repeated(inBlock, blocksFor(figure(grid.moneyIn, month)));
    while (line.back() == ' ') line.pop_back();
    chart += line + '\n';
  }
  return chart;
}
