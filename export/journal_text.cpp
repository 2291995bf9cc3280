#include "export/journal_text.h"

#include <algorithm>

#include "export/account_names.h"
#include "export/beancount_names.h"
#include "ledger/calendar_date.h"

namespace {

// Where each booked transaction goes: its asset account and its counter one.
struct Booking {
  std::string_view asset;
  std::string_view counterParent;  // the account, or the parent of a type's name
  std::string_view counterName;    // the type's name, or empty
};

Booking bookingOf(const HouseholdBooks& books, const BookStyle& style, const BookEntry& entry, bool current) {
  const std::string_view asset = current ? style.current : style.savings;
  switch (entry.counter) {
    case Counter::type:
      return {asset, books.types[entry.type].moneyOut ? style.expenses : style.income, style.typeNames[entry.type]};
    case Counter::transfer: return {asset, style.savings, {}};
    case Counter::opening: return {asset, style.opening, {}};
    default: return {asset, style.unpaired, {}};
  }
}

class BookWriter {
 public:
  BookWriter(const HouseholdBooks& books, const BookStyle& style, OutputPieces& out)
      : books_(books), style_(style), out_(out), indent_(style.beancount ? "  " : "    ") {}

  void ledger(const std::vector<BookEntry>& entries, std::string_view path, bool current) {
    for (const BookEntry& entry : entries) {
      if (entry.counter == Counter::partnerHalf) continue;
      if (entry.counter == Counter::undated)
        comment(entry, path);
      else
        transaction(entry, bookingOf(books_, style_, entry, current));
      out_.written();
    }
  }

  // Beancount's open directives, for every account used, on the earliest date.
  void openAccounts() {
    std::string earliest;
    std::vector<bool> typeUsed(books_.types.size(), false);
    std::vector<std::string_view> used;
    for (const auto* entries : {&books_.current, &books_.savings}) {
      for (const BookEntry& entry : *entries) {
        if (entry.counter == Counter::undated || entry.counter == Counter::partnerHalf) continue;
        const std::string& date = dates_.of(entry.date.view());
        if (earliest.empty() || date < earliest) earliest = date;
        const Booking booking = bookingOf(books_, style_, entry, entries == &books_.current);
        if (entry.counter == Counter::type) typeUsed[entry.type] = true;
        for (const std::string_view account : {booking.asset, booking.counterParent})
          if (account != style_.expenses && account != style_.income &&
              std::find(used.begin(), used.end(), account) == used.end())
            used.push_back(account);
      }
    }
    std::string& text = out_.text();
    for (const std::string_view account : used) open(earliest, account, {});
    for (std::size_t i = 0; i < books_.types.size(); ++i)
      if (typeUsed[i]) open(earliest, books_.types[i].moneyOut ? style_.expenses : style_.income, style_.typeNames[i]);
    if (!used.empty()) text += '\n';
  }

 private:
  void open(const std::string& date, std::string_view parent, std::string_view name) {
    std::string& text = out_.text();
    text += date;
    text += " open ";
    text += parent;
    text += name;
    text += '\n';
  }

  void transaction(const BookEntry& entry, const Booking& booking) {
    std::string& text = out_.text();
    const std::string& typeText = style_.typeTexts[entry.type];
    text += dates_.of(entry.date.view());
    if (style_.beancount) {
      text += " * \"";
      text += typeText;
      text += "\"\n";
      metadata("type", typeText);
      text += indent_;
      text += "number: \"";
      appendNumber(text, entry.number);
      text += "\"\n";
      text += indent_;
      text += "who: \"";
      appendBeancountString(text, entry.who.view());
      text += "\"\n";
    } else {
      text += " (";
      appendNumber(text, entry.number);
      text += ") ";
      text += typeText;
      text += '\n';
      metadata("type", typeText);
      text += indent_;
      text += "; who: ";
      appendJournalWord(text, entry.who.view());
      text += '\n';
    }
    if (entry.counter == Counter::transfer) {
      text += indent_;
      text += style_.beancount ? "savings-number: \"" : "; savings-number: ";
      appendNumber(text, books_.savings[entry.partner].number);
      text += style_.beancount ? "\"\n" : "\n";
    }
    const std::string_view amount = books_.amountOf(entry);
    posting(booking.asset, {}, amount, false);
    posting(booking.counterParent, booking.counterName, amount, true);
    text += '\n';
  }

  // A tag in the journal (; name: value), metadata in Beancount (name: "value").
  void metadata(std::string_view name, std::string_view value) {
    std::string& text = out_.text();
    text += indent_;
    if (!style_.beancount) text += "; ";
    text += name;
    text += style_.beancount ? ": \"" : ": ";
    text += value;
    text += style_.beancount ? "\"\n" : "\n";
  }

  void comment(const BookEntry& entry, std::string_view path) {
    std::string& text = out_.text();
    text += "; ";
    text += path;
    text += ", transaction ";
    appendNumber(text, entry.number);
    text += ", not a calendar date: ";
    appendJournalWord(text, entry.date.view());
    text += ' ';
    text += books_.types[entry.type].word;
    text += ' ';
    appendJournalWord(text, entry.who.view());
    text += ' ';
    text += books_.amountOf(entry);
    text += "\n\n";
  }

  // A posting to the account `parent` followed by `name`, of the amount or,
  // when `opposite`, of its opposite.
  void posting(std::string_view parent, std::string_view name, std::string_view amount, bool opposite) {
    std::string& text = out_.text();
    text += indent_;
    text += parent;
    text += name;
    text += "  ";
    if (opposite)
      appendOppositeAmount(text, amount);
    else
      text += amount;
    if (!style_.commodity.empty()) {
      text += ' ';
      text += style_.commodity;
    }
    text += '\n';
  }

  const HouseholdBooks& books_;
  const BookStyle& style_;
  OutputPieces& out_;
  std::string_view indent_;
  IsoDates dates_;
};

}  // namespace

BookStyle journalStyle(const HouseholdBooks& books, std::string commodity) {
  BookStyle style{.beancount = false,
                  .current = "assets:current",
                  .savings = "assets:savings",
                  .opening = openingAccount,
                  .unpaired = unpairedAccount,
                  .expenses = "expenses:",
                  .income = "income:",
                  .typeNames = {},
                  .typeTexts = {},
                  .commodity = std::move(commodity)};
  for (const TypeAccount& type : books.types) style.typeNames.push_back(type.word);
  style.typeTexts = style.typeNames;
  return style;
}

BookStyle beancountStyle(const HouseholdBooks& books, std::string currency) {
  BookStyle style{.beancount = true,
                  .current = "Assets:Current",
                  .savings = "Assets:Savings",
                  .opening = beancountOpeningAccount,
                  .unpaired = beancountUnpairedAccount,
                  .expenses = "Expenses:",
                  .income = "Income:",
                  .typeNames = {},
                  .typeTexts = {},
                  .commodity = std::move(currency)};
  for (const TypeAccount& type : books.types) {
    style.typeNames.push_back(beancountName(type.type));
    style.typeTexts.push_back(beancountString(type.type));
  }
  return style;
}

void writeBooks(const HouseholdBooks& books, const BookStyle& style, OutputPieces& out) {
  BookWriter writer(books, style, out);
  if (style.beancount) writer.openAccounts();
  writer.ledger(books.current, "current.txt", true);
  writer.ledger(books.savings, "savings.txt", false);
}
