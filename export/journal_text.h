#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/household_books.h"
#include "export/output_pieces.h"

// How a form of the books names its accounts and writes a transaction.
struct BookStyle {
  bool beancount = false;  // Beancount's form; otherwise the journal of hledger and Ledger
  std::string_view current, savings, opening, unpaired, expenses, income;
  std::vector<std::string> typeNames;  // each type's account name after expenses or income, by index
  std::vector<std::string> typeTexts;  // each type as the description and the type tag write it, by index
  std::string commodity;               // after every amount, ready to write; empty for none
};

// The journal's style: assets:current, expenses:food; `commodity` as given
// (journalCommodity quotes it as the tools need).
BookStyle journalStyle(const HouseholdBooks& books, std::string commodity);
// Beancount's style: Assets:Current, Expenses:Xfood, the currency given.
BookStyle beancountStyle(const HouseholdBooks& books, std::string currency);

// The books in the style: the transactions of current.txt in file order,
// each transfer with its partner, then the rest of savings.txt; a
// transaction whose date is not a calendar date as a comment line. In
// Beancount's form, every account used is opened first, on the earliest date.
void writeBooks(const HouseholdBooks& books, const BookStyle& style, OutputPieces& out);
