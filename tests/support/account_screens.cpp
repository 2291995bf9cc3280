/*
 * Builds the text a test expects from the account screens: ledger lines become padded rows, rows
 * are set between a title and a total, and finished screens are strung between menus. Each
 * function returns a new string and keeps no state, so the pieces can be made in any order. Rows
 * must already carry their line ends when a view takes them.
 */
#include "support/account_screens.h"

#include <sstream>

#include "support/expected_screens.h"

namespace screens {

namespace {

std::string padded(std::string_view value, std::size_t width) {
  std::string text(value);
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Because a row ends its own line, the closing dashes start a new one; with no rows they follow
// the header's separator directly.
std::string accountView(std::string_view title, const std::string& rows, std::string_view total) {
  return std::string(title) + tableTop() + rows + dashes(43) +
         " \n\nThe Total for this account is: " + std::string(total) + "\n\n";
}

// Unlike accountView, this puts no dashes below the rows: the line end before the total leaves a
// blank line there.
std::string listing(std::string_view title, const std::string& rows, std::string_view total) {
  return std::string(title) + tableTop() + rows + "\nthe total is: " + std::string(total) + "\n";
}

}  // namespace

std::string row(std::string_view number, std::string_view date, std::string_view type, std::string_view who,
                std::string_view amount) {
  return padded(number, 5) + padded(date, 10) + padded(type, 15) + padded(who, 4) + padded(amount, 10) + "\n";
}

std::string rowsOf(std::string_view lines) {
  std::istringstream in{std::string(lines)};
  std::string text;
  // Fields are split at white space, not at line ends, so a value holding a space would shift all
  // that follow. Reading stops at the first group with fewer than five fields.
  std::string number, date, type, who, amount;
  while (in >> number >> date >> type >> who >> amount) text += row(number, date, type, who, amount);
  return text;
}

std::string tableTop() {
  // The 43 dashes and the space make 44 characters, the same as the column widths of a row: 5 + 10
  // + 15 + 4 + 10.
  const std::string separator = dashes(43) + " \n";
  return separator + row("Num", "Date", "Type", "Who", "Amount") + separator;
}

std::string currentView(const std::string& rows, std::string_view total) {
  return accountView("Current Account: \n", rows, total);
}

std::string savingsView(const std::string& rows, std::string_view total) {
  return accountView("Savings Account: \n", rows, total);
}

std::string holderListing(const std::string& rows, std::string_view total) {
  return listing("Tobrins Transactions in the Current Account: \n", rows, total);
}

std::string wifeListing(const std::string& rows, std::string_view total) {
  return listing("The Wife's Transactions in the Current Account: \n", rows, total);
}

std::string transferredTo(int amount) {
  return std::to_string(amount) +
         " has been transfered to your savings account, select 1 again to see the update \n \n";
}

std::string transferredFrom(int amount) {
  return std::to_string(amount) +
         " has been transfered from your savings account, select 1 again to see the update \n \n";
}

std::string addPrompts(int number) {
  return "Transaction Number: " + std::to_string(number) + "\n" + typePrompt + whoPrompt + amountPrompt;
}

std::string session(const std::vector<std::string>& shownScreens, const std::string& aboveMenu) {
  std::string text = start(0) + aboveMenu;
  // Each screen follows a menu, and one more menu comes before the closing, so two screens give
  // three menus.
  for (const std::string& screen : shownScreens) text += menu() + screen;
  return text + menu() + closing();
}

std::string ledgerFile(std::string_view lines) { return std::string(lines) + emptyLedger; }

std::string withLine(std::string_view file, std::string_view line, std::string_view endMarker) {
  // The marker is cut off by its length alone and is not compared, so the file passed in must
  // really end with it.
  return std::string(file.substr(0, file.size() - endMarker.size())) + std::string(line) + std::string(endMarker);
}

}  // namespace screens
