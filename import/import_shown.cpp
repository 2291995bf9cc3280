/*
 * Turns an import plan into the text a user reads: a table of the rows, a line of counts, and
 * notes on what needs attention. The plan's rows run parallel to the statement's, so one index
 * serves both and, plus one, is the row number shown in the table and the notes. Nothing here
 * changes the plan. Texts from the statement and the recorded ledger lines pass through shownText
 * before they are put out.
 */
#include "import/import_shown.h"

#include <algorithm>
#include <array>

#include "ledger/ledger_paths.h"
#include "ledger/number_text.h"
#include "terminal/keyboard_answers.h"
#include "terminal/message.h"
#include "text/shown_text.h"

namespace {

// The order of the columns is held in three places that must change together: rightAligned,
// rowCells and the heading in writeImportTable.
constexpr std::size_t columnCount = 8;
using Cells = std::array<std::string, columnCount>;
// Row, date, account, type, who, amount, what happens, description.
constexpr std::array<bool, columnCount> rightAligned = {true, false, false, false, false, true, false, false};

// The existing line's number is shown only for the three fates that carry one. A new row returns
// before that text is built; its case stays in the switch so that every fate is listed there.
std::string fateText(const PlannedRow& row) {
  if (row.fate == RowFate::added) return "new";
  std::string like = "#";
  like += std::to_string(row.like);
  switch (row.fate) {
    case RowFate::added: return "new";
    case RowFate::addedAlso: return "new, also " + like;
    case RowFate::importedBefore: return "imported before";
    case RowFate::heldBack: return "held back";
    case RowFate::mayRepeat: return "may repeat " + like;
    case RowFate::bookedAs: return "booked as " + like;
    case RowFate::untyped: return "untyped";
  }
  return {};
}

// The cells of a row; the description's only when it is to be shown (the
// widths leave the last column out).
Cells rowCells(std::size_t number, const StatementRow& row, const PlannedRow& planned, Charset charset,
               bool description) {
  return {std::to_string(number),
          isoDateText(row.date),
          row.toSavings ? "savings" : "current",
          row.type ? shownText(*row.type, charset) : "-",
          row.who ? shownText(*row.who, charset) : "-",
          planned.recordedAmount + (planned.amountChanged ? "*" : ""),
          fateText(planned),
          description ? shownText(row.description, charset) : std::string()};
}

// Padding is counted in columns on the screen and not in bytes, which differ for letters of
// several bytes. A cell wider than its column is kept whole, and the test keeps the unsigned
// subtraction from wrapping round.
void appendCell(std::string& line, const std::string& cell, std::size_t width, bool right, Charset charset) {
  const std::size_t columns = shownColumns(cell, charset);
  const std::size_t padding = width > columns ? width - columns : 0;
  if (right) line.append(padding, ' ');
  line += cell;
  if (!right) line.append(padding, ' ');
}

// The last column gets width 0 and so no padding. A row with an empty description would still end
// in the spaces before it, which are cut off ahead of the line end.
std::string tableLine(const Cells& cells, const std::array<std::size_t, columnCount>& widths, Charset charset) {
  std::string line;
  line.reserve(160);
  for (std::size_t c = 0; c < columnCount; ++c) {
    if (c > 0) line += ' ';
    appendCell(line, cells[c], c + 1 == columnCount ? 0 : widths[c], rightAligned[c], charset);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  line += '\n';
  return line;
}

std::size_t countOf(const ImportPlan& plan, RowFate fate) {
  return static_cast<std::size_t>(
      std::count_if(plan.rows.begin(), plan.rows.end(), [fate](const PlannedRow& row) { return row.fate == fate; }));
}

// "Row 3" or "Rows 3,5", and the verb after it in the same number.
std::string rowList(const ImportPlan& plan, RowFate fate, std::string_view one, std::string_view many) {
  std::string list;
  for (std::size_t i = 0; i < plan.rows.size(); ++i)
    if (plan.rows[i].fate == fate) {
      if (!list.empty()) list += ',';
      list += std::to_string(i + 1);
    }
  // The absence of a comma means a single row, so callers first make sure with countOf that there
  // is at least one. The numbers are joined without spaces, the form ROW,... that the note on
  // --also and --same shows.
  const bool single = list.find(',') == std::string::npos;
  return (single ? "Row " : "Rows ") + list + " " + std::string(single ? one : many);
}

std::string balanceText(const AccountBalance& balance) {
  const std::string told = "The bank's balance of " + std::string(balance.savings ? "savings" : "current") + " on " +
                           isoDateText(balance.date) + " is " + balance.bank.text() + "; the books' total then is " +
                           balance.books.text();
  if (balance.books == balance.bank) return told + ": they agree.\n";
  // Books minus bank: books of 950 against a bank balance of 1000 differ by -50, so a negative
  // figure means that the books hold less.
  ExactDecimal difference = balance.books;
  difference += -balance.bank;
  return told + ": they differ by " + difference.text() + ".\n";
}

}  // namespace

// Needs a plan made from this same statement, as each plan row is shown with the statement row at
// its index.
void writeImportTable(std::ostream& out, const Statement& statement, const ImportPlan& plan, Charset charset) {
  // The cells are made twice, for the widths and for the lines, so that a
  // long statement's table is never held as cells.
  const Cells heading = {"Row", "Date", "Account", "Type", "Who", "Amount", "What", "Description"};
  const auto eachRow = [&](bool descriptions, const auto& use) {
    use(heading);
    for (std::size_t i = 0; i < plan.rows.size(); ++i)
      use(rowCells(i + 1, statement.rows[i], plan.rows[i], charset, descriptions));
  };
  // The heading goes through this pass too, so no column is narrower than its title. The last
  // width stays 0, which is why the descriptions need not be made yet.
  std::array<std::size_t, columnCount> widths{};
  eachRow(false, [&](const Cells& cells) {
    for (std::size_t c = 0; c + 1 < columnCount; ++c) widths[c] = std::max(widths[c], shownColumns(cells[c], charset));
  });
  constexpr std::size_t pieceSize = 64 * 1024;
  std::string piece;
  // A piece is written once it reaches the limit, so it can run over by its last line; the extra
  // room is for that. What remains below the limit is written after the last row.
  piece.reserve(pieceSize + 1024);
  eachRow(true, [&](const Cells& cells) {
    piece += tableLine(cells, widths, charset);
    if (piece.size() < pieceSize) return;
    out << piece;
    piece.clear();
  });
  out << piece;
}

// Rows booked as an existing line are recorded but add no ledger line, so this can be less than
// the plan's recordedRows.
std::size_t rowsWritten(const ImportPlan& plan) { return plan.newCurrent.size() + plan.newSavings.size(); }

// Fates without rows are left out: three new and two untyped rows give ": 3 new, 2 untyped" after
// the total, and a plan without rows gives the total alone. A fate missing from `parts` would be
// counted in the total but not named.
std::string importCounts(const ImportPlan& plan) {
  static constexpr std::pair<RowFate, std::string_view> parts[] = {
      {RowFate::added, "new"},
      {RowFate::addedAlso, "new though like a line in the books"},
      {RowFate::importedBefore, "imported before"},
      {RowFate::heldBack, "held back"},
      {RowFate::mayRepeat, "may repeat a line in the books"},
      {RowFate::bookedAs, "booked already"},
      {RowFate::untyped, "untyped"},
  };
  std::string summary = countedText(static_cast<std::int64_t>(plan.rows.size()), "row", "rows");
  std::string told;
  for (const auto& [fate, name] : parts)
    if (const std::size_t count = countOf(plan, fate); count > 0)
      told += (told.empty() ? ": " : ", ") + std::to_string(count) + " " + std::string(name);
  return summary + told + ".\n";
}

// Notes on single rows come first, in row order, then one sentence for each group of rows, then
// the statement's own notes and the balances. The result is empty when there is nothing to tell.
std::string importNotes(const Statement& statement, const ImportPlan& plan) {
  std::string notes;
  for (std::size_t i = 0; i < plan.rows.size(); ++i) {
    const PlannedRow& row = plan.rows[i];
    // The star that opens this note matches the one rowCells puts after the amount. The row may
    // also be held back and then gets both notes.
    if (row.amountChanged) {
      const TypedAmount amount{statement.rows[i].amount.plainText(), parseWholeAmount(row.recordedAmount).value_or(0)};
      if (const auto note = recordedAmountNote(amount)) notes += "* Row " + std::to_string(i + 1) + ": " + *note + "\n";
    }
    if (row.fate == RowFate::heldBack)
      notes += "Row " + std::to_string(i + 1) + " was imported before as the line " + shownText(row.heldBackLine) +
               ", which is no longer there (a backup restored?); it is held back, not written again.\n";
  }
  if (countOf(plan, RowFate::mayRepeat) > 0)
    notes += rowList(plan, RowFate::mayRepeat, "may repeat a line already in the books and is",
                     "may repeat a line already in the books and are") +
             " not written: --also ROW,... adds a row all the same, --same ROW,... records it as that line.\n";
  if (countOf(plan, RowFate::untyped) > 0)
    notes +=
        rowList(plan, RowFate::untyped, "has no type or no who-code and is", "have no type or no who-code and are") +
        " never written: the rules give them (type WORD, who WORD).\n";
  for (const std::string& note : statement.notes) notes += "Note: " + shownText(note) + "\n";
  for (const AccountBalance& balance : plan.balances) notes += balanceText(balance);
  return notes;
}
