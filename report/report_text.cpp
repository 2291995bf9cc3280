/*
 * Lays a ReportTable out as an aligned grid, as CSV or, with the MonthGrid's sums, as a bar chart.
 * The grid takes two passes: widthsOf measures the labels and figures, then appendGridLine pads
 * each line to those widths. forEachCell matches a row's sparse cells to the table's months in
 * both passes. fittedFirstMonth works out the same widths from the raw cells while it adds months
 * backwards, so a change in how the grid is measured must be made there too. Grid and CSV text
 * goes through a PieceWriter, whose destructor writes the last piece.
 */
#include "report/report_text.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "ledger/csv_field.h"
#include "terminal/message.h"
#include "text/shown_text.h"

namespace {

constexpr std::string_view columnGap = "  ";
constexpr std::string_view typeHeading = "type";
constexpr std::string_view totalHeading = "total";
constexpr std::size_t monthHeadingWidth = 7;  // YYYY-MM

// Text gathered for an output stream and written in pieces of about 64 KiB.
class PieceWriter {
 public:
  explicit PieceWriter(std::ostream& out) : out_(out) {}
  ~PieceWriter() { flush(); }
  PieceWriter(const PieceWriter&) = delete;
  PieceWriter& operator=(const PieceWriter&) = delete;

  std::string& text() { return text_; }
  // After each line.
  void lineDone() {
    if (text_.size() >= pieceSize) flush();
  }

 private:
  static constexpr std::size_t pieceSize = 64 * 1024;
  void flush() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }
  std::ostream& out_;
  std::string text_;
};

// The test also keeps the unsigned subtraction from wrapping; a text wider than its column is left
// whole.
void padTo(std::string& text, std::size_t width, std::size_t taken) {
  if (width > taken) text.append(width - taken, ' ');
}

// Each row's cells in the order of the table's months: the sum of each
// month's cell, none where the row has no transaction.
template <typename Use>
void forEachCell(const ReportTable& table, const ReportRow& row, Use use) {
  auto cell = row.cells.begin();
  for (std::size_t i = 0; i < table.months.size(); ++i) {
    // The walk moves on only when a cell's month is met, so row.cells must be in the order of
    // table.months and hold no other month, or the rest of the row comes out empty. Months 1 to 3
    // with cells in 1 and 3 give a sum, null, a sum.
    const bool held = cell != row.cells.end() && cell->month == table.months[i];
    use(i, held ? &cell->sum : nullptr);
    if (held) ++cell;
  }
}

std::string netCellText(const ExactSum& sum) { return sum.empty() ? std::string() : sum.text(); }

// The width of each column of the grid: the types, each month, the total.
struct GridWidths {
  std::size_t type = 0;
  std::vector<std::size_t> months;
  std::size_t total = 0;

  std::size_t line() const {
    // A gap stands before each month and before the total, hence the + 1: a type of 10, three
    // months of 7 and a total of 8 make 10 + 8 + 2 * 4 + 21 = 47.
    std::size_t width = type + total + columnGap.size() * (months.size() + 1);
    for (const std::size_t month : months) width += month;
    return width;
  }
};

GridWidths widthsOf(const ReportTable& table, Charset charset) {
  GridWidths widths{std::max(typeHeading.size(), netRowLabel.size()),
                    std::vector<std::size_t>(table.months.size(), monthHeadingWidth),
                    std::max(totalHeading.size(), table.netTotal.text().size())};
  for (const ReportRow& row : table.rows) {
    // Labels are measured in terminal columns but figures by their bytes, which agree only while a
    // figure's text is plain ASCII.
    widths.type = std::max(widths.type, shownColumns(shownText(row.label(), charset), charset));
    forEachCell(table, row, [&](std::size_t i, const ExactSum* sum) {
      if (sum) widths.months[i] = std::max(widths.months[i], sum->text().size());
    });
    widths.total = std::max(widths.total, row.total.text().size());
  }
  for (std::size_t i = 0; i < table.months.size(); ++i)
    widths.months[i] = std::max(widths.months[i], netCellText(table.net[i]).size());
  return widths;
}

// One line of the grid: the label, shown, then each figure right-aligned.
void appendGridLine(std::string& text, const GridWidths& widths, std::string_view shownLabel,
                    const std::vector<std::string>& figures, Charset charset) {
  text += shownLabel;
  padTo(text, widths.type, shownColumns(shownLabel, charset));
  for (std::size_t i = 0; i < figures.size(); ++i) {
    text += columnGap;
    padTo(text, i < widths.months.size() ? widths.months[i] : widths.total, figures[i].size());
    text += figures[i];
  }
  text += '\n';
}

// A row's figures: its cells, then its total.
std::vector<std::string> figuresOf(const ReportTable& table, const ReportRow& row) {
  std::vector<std::string> figures(table.months.size() + 1);
  forEachCell(table, row, [&](std::size_t i, const ExactSum* sum) {
    if (sum) figures[i] = sum->text();
  });
  figures.back() = row.total.text();
  return figures;
}

std::vector<std::string> headingsOf(const ReportTable& table) {
  std::vector<std::string> headings;
  for (const Month month : table.months) headings.push_back(monthText(month));
  headings.emplace_back(totalHeading);
  return headings;
}

std::vector<std::string> netFiguresOf(const ReportTable& table) {
  std::vector<std::string> figures;
  for (const ExactSum& month : table.net) figures.push_back(netCellText(month));
  figures.push_back(table.netTotal.text());
  return figures;
}

// The figures are not quoted, so they must hold no comma, quote or line end.
void appendCsvRow(std::string& csv, std::string_view label, const std::vector<std::string>& figures) {
  csv += csvField(label);
  for (const std::string& figure : figures) {
    csv += ',';
    csv += figure;
  }
  csv += "\r\n";
}

// A type's row, made straight from its cells: a CSV of many types and months
// is mostly empty fields.
void appendCsvRow(std::string& csv, std::string_view label, const ReportTable& table, const ReportRow& row) {
  csv += csvField(label);
  // Each month's field starts with a comma: the empty ones between two cells go at once.
  std::size_t fields = 0;
  for (const GridCell& cell : row.cells) {
    // The subtraction gives the column only if the table's months follow one another without a gap
    // and no cell comes before the first.
    const auto column = static_cast<std::size_t>(cell.month - table.months.front());
    // With five months and cells F in the second and A in the fourth, this adds 2 commas, F, 2
    // commas, A; the last 2 commas and the total T follow the loop: label,,F,,A,,T.
    csv.append(column + 1 - fields, ',');
    csv += cell.sum.text();
    fields = column + 1;
  }
  csv.append(table.months.size() + 1 - fields, ',');
  csv += row.total.text();
  csv += "\r\n";
}

// The widths of the widest total of the rows held, counted by width, so
// that the widest is known while totals grow and shrink.
class WidthCounts {
 public:
  void add(std::size_t width) {
    if (width >= counts_.size()) counts_.resize(width + 1, 0);
    ++counts_[width];
    widest_ = std::max(widest_, width);
  }
  // The width must have been added before, or the unsigned count wraps. When the last total of the
  // widest width goes, widest_ steps down to the next one held: 5 and 8 without the 8 give 5.
  void remove(std::size_t width) {
    --counts_[width];
    while (widest_ > 0 && counts_[widest_] == 0) --widest_;
  }
  std::size_t widest() const { return widest_; }

 private:
  std::vector<std::size_t> counts_;
  std::size_t widest_ = 0;
};

// A cell of the window and the row (the type) it belongs to.
struct HeldCell {
  Month month;
  std::uint32_t row;
  // Points into the grid's cells, so the grid must stay unchanged while this is in use.
  const GridCell* cell;
};

}  // namespace

void writeGrid(std::ostream& out, const ReportTable& table, Charset charset) {
  const GridWidths widths = widthsOf(table, charset);
  PieceWriter pieces(out);
  appendGridLine(pieces.text(), widths, typeHeading, headingsOf(table), charset);
  for (const ReportRow& row : table.rows) {
    appendGridLine(pieces.text(), widths, shownText(row.label(), charset), figuresOf(table, row), charset);
    pieces.lineDone();
  }
  // A rule sets the net change apart from the types.
  pieces.text().append(widths.line(), '-');
  pieces.text() += '\n';
  appendGridLine(pieces.text(), widths, netRowLabel, netFiguresOf(table), charset);
}

Month fittedFirstMonth(const MonthGrid& grid, MonthWindow window, Charset charset) {
  // The cells of the window, latest month first, each with its type's row.
  std::vector<HeldCell> held;
  std::uint32_t rows = 0;
  for (std::size_t i = 0; i < grid.cells.size(); ++i) {
    // Cells of one type must stand together in grid.cells, since a change of type from the cell
    // before starts the next row number.
    if (i > 0 && !sameType(grid.cells[i].type, grid.cells[i - 1].type)) ++rows;
    const GridCell& cell = grid.cells[i];
    if (cell.month >= window.first && cell.month <= window.last) held.push_back({cell.month, rows, &cell});
  }
  // Latest first lets the loop over the months take the cells in one forward walk with next.
  std::sort(held.begin(), held.end(), [](const HeldCell& a, const HeldCell& b) { return a.month > b.month; });
  // Each row's total over the months so far, and its width; 0 until it is held.
  std::vector<ExactSum> totals(grid.cells.empty() ? 0 : rows + 1);
  std::vector<std::size_t> totalWidths(totals.size(), 0);
  WidthCounts rowTotalWidths;
  GridWidths widths{std::max(typeHeading.size(), netRowLabel.size()), {}, 0};
  ExactSum netTotal;
  Month fitted = window.last;
  auto next = held.begin();
  for (Month first = window.last; first >= window.first; --first) {
    ExactSum net;
    std::size_t monthWidth = monthHeadingWidth;
    for (; next != held.end() && next->month == first; ++next) {
      const GridCell& cell = *next->cell;
      monthWidth = std::max(monthWidth, cell.sum.text().size());
      net.add(cell.sum);
      std::size_t& totalWidth = totalWidths[next->row];
      // A width of 0 marks a row not yet seen, so its label is measured once. A known row gives
      // back its old width first, as its total can shrink: 100.00 and then -95.00 make 5.00, from
      // 6 characters down to 4.
      if (totalWidth == 0)
        widths.type = std::max(widths.type, shownColumns(shownText(cell.type.view(), charset), charset));
      else
        rowTotalWidths.remove(totalWidth);
      totals[next->row].add(cell.sum);
      totalWidth = totals[next->row].text().size();
      rowTotalWidths.add(totalWidth);
    }
    widths.months.push_back(std::max(monthWidth, netCellText(net).size()));
    netTotal.add(net);
    widths.total = std::max({totalHeading.size(), netTotal.text().size(), rowTotalWidths.widest()});
    // A month takes at least 9 columns, its gap and heading. With the narrowest type and total
    // columns, 4 and 5, seven months take 74 columns and eight take 83, so the loop ends after a
    // few months however long the window is.
    if (first < window.last && widths.line() > screenWidth) break;
    fitted = first;
  }
  return fitted;
}

void writeCsv(std::ostream& out, const ReportTable& table, std::optional<Charset> terminal) {
  PieceWriter pieces(out);
  appendCsvRow(pieces.text(), typeHeading, headingsOf(table));
  for (const ReportRow& row : table.rows) {
    appendCsvRow(pieces.text(), terminal ? shownText(row.label(), *terminal) : std::string(row.label()), table, row);
    pieces.lineDone();
  }
  appendCsvRow(pieces.text(), netRowLabel, netFiguresOf(table));
}

std::string csvText(const ReportTable& table, std::optional<Charset> terminal) {
  std::ostringstream csv;
  // The PieceWriter is gone when writeCsv returns, so the last piece is in csv before str() reads
  // it.
  writeCsv(csv, table, terminal);
  return csv.str();
}

std::string chartText(const MonthGrid& grid, const ReportTable& table, bool utf8) {
  constexpr std::size_t monthWidth = 7;
  // (79 - 7 - 2) / 2 = 35: month, space, bar, space and bar fill the line.
  constexpr std::size_t barWidth = (screenWidth - monthWidth - 2) / 2;
  // The UTF-8 block is three bytes but one column, so lengths are counted in blocks, not bytes.
  const std::string outBlock = utf8 ? "\u2588" : "#";
  const std::string inBlock = utf8 ? "\u2591" : "=";
  // Drops the sign, so that money out and in share one scale; a month without an entry counts as
  // zero.
  const auto figure = [](const std::map<Month, ExactSum>& sums, Month month) {
    const auto found = sums.find(month);
    ExactDecimal value = found == sums.end() ? ExactDecimal() : found->second.value();
    return value.isNegative() ? -value : value;
  };
  ExactDecimal largest;
  for (const Month month : table.months)
    for (const auto* sums : {&grid.moneyOut, &grid.moneyIn})
      if (compare(figure(*sums, month), largest) > 0) largest = figure(*sums, month);
  // The zero case avoids a division by zero. The double sets only bar lengths; the caption prints
  // the exact figure.
  const double scale = largest.isZero() ? 0 : barWidth / largest.approximate();
  // Any amount that is not zero gets at least one block.
  const auto blocksFor = [&](const ExactDecimal& value) -> std::size_t {
    if (value.isZero()) return 0;
    // With 700 as the largest, the scale is 0.05: 200 gets 10 blocks, and 5 rounds to 0 but is
    // raised to 1. The upper bound keeps barWidth - outBlocks from wrapping.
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
    // The out bar is filled up to barWidth so that the in bars start in one column; where there is
    // no in bar, the spaces left at the end are removed.
    std::string line = monthText(month) + ' ' + repeated(outBlock, outBlocks) + std::string(barWidth - outBlocks, ' ') +
                       ' ' + repeated(inBlock, blocksFor(figure(grid.moneyIn, month)));
    while (line.back() == ' ') line.pop_back();
    chart += line + '\n';
  }
  return chart;
}
