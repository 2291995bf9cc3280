/*
 * Writes the booked ledgers as text, in the journal's form or in Beancount's, with one writer for
 * both. A BookStyle holds the account names and type texts of a form; BookWriter turns them once
 * into ready pieces, so that a transaction is mostly appended strings. The text goes to the
 * OutputPieces one transaction at a time, and what is left there at the end is for the caller to
 * finish. The style must be made from the same books, since both find a type by the same index.
 */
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

// A transfer's counter account is always savings, because pairTransfers marks only entries of
// current.txt as transfers. The default serves unpaired entries; undated and partnerHalf ones must
// be skipped before the call, as openAccounts does.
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

// The text of a transaction that is the same for every one of its type,
// made once per type: a transaction is its date, these pieces, its numbers,
// its who-code and its amounts.
struct TypePieces {
  std::string beforeNumber;    // after the date, up to the transaction's number
  std::string afterNumber;     // up to the who-code
  std::string counterPosting;  // the start of the posting to the type's account
};

class BookWriter {
 public:
  BookWriter(const HouseholdBooks& books, const BookStyle& style, OutputPieces& out)
      : books_(books),
        style_(style),
        out_(out),
        indent_(style.beancount ? "  " : "    "),
        valueEnd_(style.beancount ? "\"\n" : "\n"),
        savingsNumber_(metadataStart("savings-number")),
        currentPosting_(postingStart(style.current, {})),
        savingsPosting_(postingStart(style.savings, {})),
        transferPosting_(postingStart(style.savings, {})),
        openingPosting_(postingStart(style.opening, {})),
        unpairedPosting_(postingStart(style.unpaired, {})),
        postingEnd_(style.commodity.empty() ? "\n" : ' ' + style.commodity + '\n') {
    for (std::size_t i = 0; i < books.types.size(); ++i) types_.push_back(typePieces(i));
  }

  void ledger(const std::vector<BookEntry>& entries, std::string_view path, bool current) {
    for (const BookEntry& entry : entries) {
      // Its partner in current.txt already wrote both postings and both numbers; writing this half
      // too would move the money twice.
      if (entry.counter == Counter::partnerHalf) continue;
      if (entry.counter == Counter::undated)
        comment(entry, path);
      else
        transaction(entry, current);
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
        // Leaving out a partnerHalf loses nothing: its partner has the same date and names savings
        // as its counter account.
        if (entry.counter == Counter::undated || entry.counter == Counter::partnerHalf) continue;
        const std::string_view date = dates_.of(entry.date.view());
        // The dates are compared as text, which needs the year first and fixed widths: 2024-02-01
        // sorts before 2024-10-01.
        if (earliest.empty() || date < earliest) earliest = date;
        const Booking booking = bookingOf(books_, style_, entry, entries == &books_.current);
        if (entry.counter == Counter::type) typeUsed[entry.type] = true;
        // For a type the counter parent is only the prefix for expenses or income, which is no
        // account to open; typeUsed stands for those. That leaves at most four accounts, so a
        // linear search is enough.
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

  // The journal: DATE (NUMBER) TYPE, then the tags type and who. Beancount:
  // DATE * "TYPE", then the metadata type, number and who.
  TypePieces typePieces(std::size_t type) const {
    const std::string& typeText = style_.typeTexts[type];
    const std::string typeLine = metadataStart("type") + typeText + std::string(valueEnd_);
    TypePieces pieces;
    if (style_.beancount) {
      // The quote that the number's metadata opens here is closed by the valueEnd_ that starts
      // afterNumber. With the text Food and number 17, the date is followed by * "Food", then come
      // the lines type: "Food" and number: "17".
      pieces.beforeNumber = " * \"" + typeText + "\"\n" + typeLine + metadataStart("number");
      pieces.afterNumber = std::string(valueEnd_) + metadataStart("who");
    } else {
      pieces.beforeNumber = " (";
      pieces.afterNumber = ") " + typeText + '\n' + typeLine + metadataStart("who");
    }
    pieces.counterPosting =
        postingStart(books_.types[type].moneyOut ? style_.expenses : style_.income, style_.typeNames[type]);
    return pieces;
  }

  // The start of a tag in the journal (; name: value), of metadata in
  // Beancount (name: "value"); valueEnd_ ends it.
  std::string metadataStart(std::string_view name) const {
    std::string text(indent_);
    if (!style_.beancount) text += "; ";
    text += name;
    text += style_.beancount ? ": \"" : ": ";
    return text;
  }

  // A posting up to its amount: to the account `parent` followed by `name`.
  std::string postingStart(std::string_view parent, std::string_view name) const {
    std::string text(indent_);
    text += parent;
    text += name;
    // Two spaces, because account names such as equity:opening balances hold single ones, and
    // hledger and Ledger end a name only at two or more.
    text += "  ";
    return text;
  }

  // Has to choose the same accounts as bookingOf, or Beancount's postings would name accounts that
  // openAccounts never opened.
  const std::string& counterPosting(const BookEntry& entry) const {
    switch (entry.counter) {
      case Counter::type: return types_[entry.type].counterPosting;
      case Counter::transfer: return transferPosting_;
      case Counter::opening: return openingPosting_;
      default: return unpairedPosting_;
    }
  }

  void transaction(const BookEntry& entry, bool current) {
    std::string& text = out_.text();
    const TypePieces& type = types_[entry.type];
    text += dates_.of(entry.date.view());
    text += type.beforeNumber;
    appendNumber(text, entry.number);
    text += type.afterNumber;
    if (style_.beancount)
      appendBeancountString(text, entry.who.view());
    else
      appendJournalWord(text, entry.who.view());
    text += valueEnd_;
    if (entry.counter == Counter::transfer) {
      text += savingsNumber_;
      appendNumber(text, books_.savings[entry.partner].number);
      text += valueEnd_;
    }
    // The asset's posting of the amount, the counter one of its opposite.
    const std::string_view amount = books_.amountOf(entry);
    text += current ? currentPosting_ : savingsPosting_;
    text += amount;
    text += postingEnd_;
    text += counterPosting(entry);
    // The two postings cancel out: -45.50 on the asset account becomes 45.50 on the counter one,
    // and 0.00 stays without a sign on both.
    appendOppositeAmount(text, amount);
    text += postingEnd_;
    text += '\n';
  }

  // A semicolon starts a comment in hledger, Ledger and Beancount alike, so the line reaches no
  // balance. The date is written as the ledger has it, not through dates_, since it names no day.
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

  const HouseholdBooks& books_;
  const BookStyle& style_;
  OutputPieces& out_;
  // This and valueEnd_ have to stay above the strings and types_: members are initialised in the
  // order declared here, and metadataStart, postingStart and typePieces read them.
  std::string_view indent_;
  std::string_view valueEnd_;
  std::string savingsNumber_;
  std::string currentPosting_, savingsPosting_;
  std::string transferPosting_, openingPosting_, unpairedPosting_;
  std::string postingEnd_;
  std::vector<TypePieces> types_;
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
  // The journal word serves as account name, description and tag alike. It follows the prefix
  // directly, which is why expenses: ends in its colon: food gives expenses:food.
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
    // Account name and text differ here: the name has to fit Beancount's rules for accounts, while
    // the text goes between quotes.
    style.typeNames.push_back(beancountName(type.type));
    style.typeTexts.push_back(beancountString(type.type));
  }
  return style;
}

void writeBooks(const HouseholdBooks& books, const BookStyle& style, OutputPieces& out) {
  BookWriter writer(books, style, out);
  if (style.beancount) writer.openAccounts();
  // The flag tells the writer which asset account the entries are booked on; the path appears only
  // in the comment lines for undated transactions.
  writer.ledger(books.current, "current.txt", true);
  writer.ledger(books.savings, "savings.txt", false);
}
