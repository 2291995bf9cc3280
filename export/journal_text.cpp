#include "export/journal_text.h"

#include "export/account_names.h"
#include "export/calendar_date.h"

namespace {

constexpr std::string_view indent = "    ";

class JournalWriter {
 public:
  JournalWriter(const HouseholdBooks& books, std::string_view commodity, OutputPieces& out)
      : books_(books), commodity_(commodity), out_(out) {}

  void ledger(const std::vector<BookEntry>& entries, std::string_view path, std::string_view account) {
    for (const BookEntry& entry : entries) {
      if (entry.counter == Counter::partnerHalf) continue;
      if (entry.counter == Counter::undated)
        comment(entry, path);
      else
        transaction(entry, account);
      out_.written();
    }
  }

 private:
  void transaction(const BookEntry& entry, std::string_view account) {
    std::string& text = out_.text();
    const TypeAccount& type = books_.types[entry.type];
    text += dates_.of(entry.date.view());
    text += " (";
    appendNumber(text, entry.number);
    text += ") ";
    text += type.word;
    text += '\n';
    tag("type", type.word);
    text += indent;
    text += "; who: ";
    appendJournalWord(text, entry.who.view());
    text += '\n';
    if (entry.counter == Counter::transfer) {
      text += indent;
      text += "; savings-number: ";
      appendNumber(text, books_.savings[entry.partner].number);
      text += '\n';
    }
    const std::string_view amount = books_.amountOf(entry);
    posting(account, {}, amount, false);
    const std::string_view counter = entry.counter == Counter::type
                                         ? std::string_view(type.moneyOut() ? "expenses:" : "income:")
                                     : entry.counter == Counter::transfer ? std::string_view("assets:savings")
                                     : entry.counter == Counter::opening  ? openingAccount
                                                                          : unpairedAccount;
    posting(counter, entry.counter == Counter::type ? std::string_view(type.word) : std::string_view(), amount, true);
    text += '\n';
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

  void tag(std::string_view name, std::string_view value) {
    std::string& text = out_.text();
    text += indent;
    text += "; ";
    text += name;
    text += ": ";
    text += value;
    text += '\n';
  }

  // A posting to the account `parent` followed by `name`, of the amount or,
  // when `opposite`, of its opposite.
  void posting(std::string_view parent, std::string_view name, std::string_view amount, bool opposite) {
    std::string& text = out_.text();
    text += indent;
    text += parent;
    text += name;
    text += "  ";
    if (opposite)
      appendOppositeAmount(text, amount);
    else
      text += amount;
    if (!commodity_.empty()) {
      text += ' ';
      text += commodity_;
    }
    text += '\n';
  }

  const HouseholdBooks& books_;
  std::string_view commodity_;
  OutputPieces& out_;
  IsoDates dates_;
};

}  // namespace

void writeJournal(const HouseholdBooks& books, std::string_view commodity, OutputPieces& out) {
  JournalWriter writer(books, commodity, out);
  writer.ledger(books.current, "current.txt", "assets:current");
  writer.ledger(books.savings, "savings.txt", "assets:savings");
}
