#include "export/household_books.h"

#include <algorithm>
#include <limits>
#include <map>
#include <new>
#include <unordered_map>

#include "export/account_names.h"
#include "ledger/calendar_date.h"
#include "ledger/digits.h"
#include "ledger/exact_ledger.h"
#include "ledger/transaction_ledger.h"

namespace {

constexpr std::string_view transferType = "Trans";

bool isOpening(std::string_view type) {
  constexpr std::string_view opening = "opening";
  if (type.size() != opening.size()) return false;
  for (std::size_t i = 0; i < type.size(); ++i)
    if ((type[i] >= 'A' && type[i] <= 'Z' ? type[i] - 'A' + 'a' : type[i]) != opening[i]) return false;
  return true;
}

bool allDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), isDigit); }

// How many decimals an amount has in the form most amounts of a ledger take:
// a minus sign or none, a whole part that starts with 0 only when it is 0,
// and no point or one or two decimals, the last not 0 (not -0). Such a text
// is plain decimal notation already. -1 for any other text.
int usualDecimals(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  if (whole.empty() || (whole.size() > 1 && whole.front() == '0') || !allDigits(whole)) return -1;
  if (point == std::string_view::npos) return negative && whole == "0" ? -1 : 0;
  const std::string_view fraction = text.substr(point + 1);
  if (fraction.empty() || fraction.size() > 2 || !allDigits(fraction) || fraction.back() == '0') return -1;
  return static_cast<int>(fraction.size());
}

// Reads the ledgers' transactions, each into the entries of its ledger
// (`into`), and each type once into the books' table of types, whichever
// ledger holds it.
class LedgerBooker {
 public:
  explicit LedgerBooker(HouseholdBooks& books) : books_(books) {}
  void into(std::vector<BookEntry>& entries) { entries_ = &entries; }

  void add(const ExactRecord& record) {
    BookEntry entry;
    entry.number = record.number;
    entry.date = *Word<8>::from(record.date);
    entry.who = *Word<4>::from(record.who);
    const std::uint32_t type = typeIndex(record.type);
    const std::size_t at = books_.amounts.size();
    appendAmountWithCents(books_.amounts, record.amount);
    const std::size_t size = books_.amounts.size() - at;
    // Beyond what an entry holds, the books are too large to hold, as a
    // ledger beyond memory is.
    if (books_.amounts.size() > std::numeric_limits<std::uint32_t>::max() ||
        size > std::numeric_limits<std::uint16_t>::max() || type >= std::uint32_t{1} << 29)
      throw std::bad_alloc();
    entry.type = type;
    entry.amountAt = static_cast<std::uint32_t>(at);
    entry.amountSize = static_cast<std::uint16_t>(size);
    entry.counter = calendarDate(entry.date, record.date) ? counters_[type] : Counter::undated;
    entries_->push_back(entry);
  }

 private:
  static Counter counterOf(std::string_view type) {
    if (type == transferType) return Counter::unpaired;
    return isOpening(type) ? Counter::opening : Counter::type;
  }

  // Ledgers repeat their types from one line to the next: the last one
  // looked up is kept.
  std::uint32_t typeIndex(std::string_view type) {
    if (lastType_ && books_.types[*lastType_].type == type) return *lastType_;
    auto found = indices_.find(type);
    if (found == indices_.end()) {
      found = indices_.emplace(std::string(type), static_cast<std::uint32_t>(books_.types.size())).first;
      books_.types.push_back(TypeAccount{std::string(type), journalWord(type), {}});
      counters_.push_back(counterOf(type));
    }
    lastType_ = found->second;
    return found->second;
  }

  // Whether the date names a day of the calendar; ledgers repeat their
  // dates from one line to the next, so the last answer is kept.
  bool calendarDate(const Word<8>& word, std::string_view date) {
    if (!(word == lastDate_)) {
      lastDate_ = word;
      lastDateOnCalendar_ = calendarDateOf(date).has_value();
    }
    return lastDateOnCalendar_;
  }

  struct TypeHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view type) const { return std::hash<std::string_view>{}(type); }
  };

  HouseholdBooks& books_;
  std::vector<BookEntry>* entries_ = nullptr;
  std::unordered_map<std::string, std::uint32_t, TypeHash, std::equal_to<>> indices_;
  std::vector<Counter> counters_;  // each type's, by index
  std::optional<std::uint32_t> lastType_;
  Word<8> lastDate_;
  bool lastDateOnCalendar_ = false;
};

std::streamoff fileSize(Disk& disk, const std::string& path) {
  return static_cast<std::streamoff>(disk.calls->times(*disk.calls, path).size.value_or(0));
}

// Room reserved once, so that a long ledger's books never grow by copying;
// only the part that is filled takes up memory. Without it, as under a tight
// memory limit, they grow as they are read.
template <typename Table>
void reserveRoom(Table& table, std::size_t room) {
  try {
    table.reserve(room);
  } catch (const std::bad_alloc&) {
  }
}

std::string transferKey(std::string_view date, std::string_view amount) {
  std::string key(date);
  key += ' ';
  key += amount;
  return key;
}

// Pairs each unpaired Trans line of current.txt with the first one of
// savings.txt that has the same date and the opposite amount.
void pairTransfers(HouseholdBooks& books) {
  struct Waiting {
    std::vector<std::uint32_t> savings;
    std::size_t next = 0;
  };
  std::map<std::string, Waiting, std::less<>> waiting;
  for (std::uint32_t i = 0; i < books.savings.size(); ++i)
    if (books.savings[i].counter == Counter::unpaired)
      waiting[transferKey(books.savings[i].date.view(), books.amountOf(books.savings[i]))].savings.push_back(i);
  if (waiting.empty()) return;
  for (BookEntry& entry : books.current) {
    if (entry.counter != Counter::unpaired) continue;
    const auto found = waiting.find(transferKey(entry.date.view(), oppositeAmount(books.amountOf(entry))));
    if (found == waiting.end() || found->second.next == found->second.savings.size()) continue;
    entry.partner = found->second.savings[found->second.next++];
    entry.counter = Counter::transfer;
    books.savings[entry.partner].counter = Counter::partnerHalf;
  }
}

void countAndBalance(HouseholdBooks& books) {
  for (const auto* entries : {&books.current, &books.savings}) {
    for (const BookEntry& entry : *entries) {
      if (entry.counter == Counter::type) books.types[entry.type].balance.add(books.amountOf(entry));
      if (entry.counter == Counter::unpaired) ++books.unpairedHalves;
      if (entry.counter == Counter::undated) ++books.undated;
    }
  }
  for (TypeAccount& type : books.types) type.moneyOut = type.balance.value().isNegative();
}

}  // namespace

std::string oppositeAmount(std::string_view amount) {
  std::string opposite;
  appendOppositeAmount(opposite, amount);
  return opposite;
}

void appendAmountWithCents(std::string& out, std::string_view amountText) {
  if (const int decimals = usualDecimals(amountText); decimals >= 0) {
    out += amountText;
    out += std::string_view(".00").substr(decimals == 0 ? 0 : decimals + 1);
    return;
  }
  const std::size_t start = out.size();
  appendPlainAmount(out, amountText);
  const std::size_t point = out.find('.', start);
  if (point == std::string::npos)
    out += ".00";
  else if (out.size() - point == 2)
    out += '0';
}

void appendOppositeAmount(std::string& out, std::string_view amount) {
  if (amount.starts_with('-'))
    amount.remove_prefix(1);
  else if (std::any_of(amount.begin(), amount.end(), [](char c) { return c != '0' && c != '.'; }))
    out += '-';
  out += amount;
}

BooksRead readHouseholdBooks(Disk& disk, const std::string& currentPath, const std::string& savingsPath) {
  BooksRead read;
  HouseholdBooks& books = read.books;
  LedgerBooker booker(books);
  reserveRoom(books.amounts, fileSize(disk, currentPath) + fileSize(disk, savingsPath));
  for (const auto& [path, entries] :
       {std::pair{&currentPath, &books.current}, std::pair{&savingsPath, &books.savings}}) {
    reserveRoom(*entries, mostRecords(fileSize(disk, *path)));
    booker.into(*entries);
    read.problem = readExactLedger(disk, *path, [&](const ExactRecord& record) { booker.add(record); }).asOptional();
    if (read.problem) return read;
  }
  pairTransfers(books);
  countAndBalance(books);
  return read;
}
