#include "import/import_plan.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <unordered_map>

#include "ledger/amount_format.h"
#include "ledger/ledger_paths.h"
#include "ledger/number_text.h"
#include "ledger/transaction_ledger.h"
#include "ledger/word.h"
#include "text/shown_text.h"

namespace {

// How far an existing line's date may lie from the bank's date for the row
// to look like it: a standing order is posted at the first start after it
// was due, a transfer when a view runs.
constexpr int daysBeforeBank = 7;
constexpr int daysAfterBank = 62;

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

void appendEscaped(std::string& out, char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte == 0x7f || c == '%') {
    constexpr char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[byte >> 4];
    out += hex[byte & 0xf];
  } else {
    out += c;
  }
}

// Whether a byte of a description stands in its key as it is.
bool keptInKey(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte > 0x20 && byte != 0x7f && c != '%' && !(c >= 'A' && c <= 'Z');
}

// Appends the description with runs of spaces made one, none at the ends,
// and A-Z as a-z; the runs of bytes kept as they are go in whole.
void appendCollapsedDescription(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  bool space = false;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (isAsciiSpace(c)) {
      space = out.size() > start;
      ++at;
      continue;
    }
    if (space) out += ' ';
    space = false;
    std::size_t end = at;
    while (end < text.size() && keptInKey(text[end])) ++end;
    if (end > at) {
      out.append(text, at, end - at);
      at = end;
      continue;
    }
    appendEscaped(out, c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    ++at;
  }
}

std::string accountWord(bool savings) { return savings ? "savings" : "current"; }
const std::string& ledgerOf(bool savings) { return savings ? savingsLedgerPath : currentLedgerPath; }

// Days since 1 March of year 0, for the distance between two dates.
int dayNumber(CalendarDate date) {
  const int year = date.year - (date.month <= 2 ? 1 : 0);
  const int era = year / 400;
  const int yearOfEra = year - era * 400;
  const int dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
}

std::string lineText(const TransactionRecord& record) {
  std::string line = recordLineText(record);
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  return line;
}

float recordedValue(const std::string& recordedAmount) { return parseWholeAmount(recordedAmount).value_or(0); }

std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

constexpr std::size_t amountFilterSize = std::size_t{1} << 20;
std::size_t amountFilterSlot(std::uint32_t bits) { return (bits * 0x9E3779B1u) >> 12; }

// One ledger as the plan sees it: which of its lines an import wrote.
struct LedgerView {
  const Ledger* records = nullptr;
  std::vector<bool> writtenByImport;
};

// Marks each recorded row whose line is still in its ledger, and each
// ledger line a recorded row names; gives, for each recorded row, whether
// its line is there.
std::vector<bool> findRecordedLines(const ImportedRecord& record, LedgerView (&ledgers)[2]) {
  std::vector<bool> present(record.size());
  for (int savings = 0; savings < 2; ++savings) {
    LedgerView& view = ledgers[savings];
    if (view.records == nullptr) continue;
    std::unordered_map<std::int32_t, std::vector<std::size_t>> byNumber;
    for (std::size_t i = 0; i < record.size(); ++i)
      if (record[i].ledger == ledgerOf(savings != 0)) byNumber[std::atoi(record[i].line.c_str())].push_back(i);
    view.writtenByImport.assign(view.records->size(), false);
    if (byNumber.empty()) continue;
    for (std::size_t at = 0; at < view.records->size(); ++at) {
      const auto found = byNumber.find((*view.records)[at].number);
      if (found == byNumber.end()) continue;
      const std::string line = lineText((*view.records)[at]);
      for (const std::size_t i : found->second)
        if (!present[i] && record[i].line == line) {
          present[i] = true;
          view.writtenByImport[at] = true;
          break;
        }
    }
  }
  return present;
}

struct NearPair {
  int distance = 0;
  std::size_t row = 0;
  std::size_t at = 0;  // the ledger line's place
};

// A new row as the near matches look at it: its amount's bits as the files
// keep it, its day and its place.
struct DatedAmount {
  std::uint32_t bits = 0;
  int day = 0;
  std::size_t row = 0;

  friend auto operator<=>(const DatedAmount&, const DatedAmount&) = default;
};

// The pairs of a new typed row and an existing line no import wrote, of the
// same account and amount, within the days a posting may lag the bank.
void findNearPairs(const Statement& statement, const std::vector<PlannedRow>& rows, bool savings,
                   const LedgerView& view, std::vector<NearPair>& pairs) {
  if (view.records == nullptr) return;
  // The rows by amount, then day: one sorted list, searched for each line.
  std::vector<DatedAmount> byAmount;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].fate == RowFate::added && statement.rows[i].toSavings == savings)
      byAmount.push_back({bitsOf(recordedValue(rows[i].recordedAmount)), dayNumber(statement.rows[i].date), i});
  if (byAmount.empty()) return;
  std::sort(byAmount.begin(), byAmount.end());
  // A long ledger's lines are mostly of other amounts and other months: a
  // filter of the amounts and the rows' span of days turn them away before
  // the list is searched.
  std::vector<bool> amountSeen(amountFilterSize);
  int firstDay = std::numeric_limits<int>::max();
  int lastDay = std::numeric_limits<int>::min();
  for (const DatedAmount& row : byAmount) {
    amountSeen[amountFilterSlot(row.bits)] = true;
    firstDay = std::min(firstDay, row.day - daysBeforeBank);
    lastDay = std::max(lastDay, row.day + daysAfterBank);
  }
  for (std::size_t at = 0; at < view.records->size(); ++at) {
    const TransactionRecord& line = (*view.records)[at];
    if (!amountSeen[amountFilterSlot(bitsOf(line.amount))] || view.writtenByImport[at]) continue;
    const auto date = calendarDateOf(line.date.view());
    if (!date) continue;
    const int day = dayNumber(*date);
    if (day < firstDay || day > lastDay) continue;
    const std::uint32_t bits = bitsOf(line.amount);
    auto it = std::lower_bound(byAmount.begin(), byAmount.end(), DatedAmount{bits, day - daysAfterBank, 0});
    for (; it != byAmount.end() && it->bits == bits && it->day <= day + daysBeforeBank; ++it)
      pairs.push_back({std::abs(day - it->day), it->row, at});
  }
}

// Each row its nearest line, each line one row at most: the nearest pairs first.
void matchNearLines(const Statement& statement, std::vector<PlannedRow>& rows, LedgerView (&ledgers)[2],
                    std::vector<std::size_t>& likeAt) {
  for (int savings = 0; savings < 2; ++savings) {
    std::vector<NearPair> pairs;
    findNearPairs(statement, rows, savings != 0, ledgers[savings], pairs);
    std::sort(pairs.begin(), pairs.end(), [](const NearPair& a, const NearPair& b) {
      return std::tie(a.distance, a.row, a.at) < std::tie(b.distance, b.row, b.at);
    });
    std::vector<bool> taken(ledgers[savings].records ? ledgers[savings].records->size() : 0);
    for (const NearPair& pair : pairs) {
      if (taken[pair.at] || rows[pair.row].fate != RowFate::added) continue;
      taken[pair.at] = true;
      rows[pair.row].fate = RowFate::mayRepeat;
      rows[pair.row].like = (*ledgers[savings].records)[pair.at].number;
      likeAt[pair.row] = pair.at;
    }
  }
}

// Follows --also and --same, or says why a row named cannot be.
std::string applyChoices(std::vector<PlannedRow>& rows, const ImportChoices& choices) {
  std::vector<bool> named(rows.size());
  const auto apply = [&](const std::vector<std::size_t>& numbers, std::string_view option, RowFate fate) {
    for (const std::size_t number : numbers) {
      const std::string row = std::string(option) + " " + std::to_string(number) + ": ";
      if (number == 0 || number > rows.size())
        return row + "the statement has no row " + std::to_string(number) + ", only 1 to " +
               std::to_string(rows.size());
      if (named[number - 1]) return row + "row " + std::to_string(number) + " is named twice";
      if (rows[number - 1].fate != RowFate::mayRepeat)
        return row + "row " + std::to_string(number) + " does not look like a line in the books";
      named[number - 1] = true;
      rows[number - 1].fate = fate;
    }
    return std::string();
  };
  std::string refusal = apply(choices.also, "--also", RowFate::addedAlso);
  if (refusal.empty()) refusal = apply(choices.same, "--same", RowFate::bookedAs);
  return refusal;
}

bool isWritten(RowFate fate) { return fate == RowFate::added || fate == RowFate::addedAlso; }

// The new lines of one account, in date order (stable for one date),
// numbered on from its ledger, and the record's rows for them.
void appendNewLines(const Statement& statement, ImportPlan& plan, bool savings, const Ledger* ledger,
                    std::vector<TransactionRecord>& lines, std::vector<std::string>& rowLines) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < plan.rows.size(); ++i)
    if (isWritten(plan.rows[i].fate) && statement.rows[i].toSavings == savings) order.push_back(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return statement.rows[a].date < statement.rows[b].date; });
  std::int32_t number = ledger ? nextTransactionNumber(*ledger) : 1;
  lines.reserve(order.size());
  for (const std::size_t i : order) {
    const StatementRow& row = statement.rows[i];
    TransactionRecord line;
    line.number = number++;
    line.date = *Word<8>::from(dateText(row.date));
    line.type = *Word<9>::from(*row.type);
    line.who = *Word<4>::from(*row.who);
    line.amount = recordedValue(plan.rows[i].recordedAmount);
    lines.push_back(line);
    rowLines[i] = lineText(line);
  }
}

void addAmount(ExactSum& sum, float amount) {
  std::int64_t hundredths = 0;
  if (shownHundredths(amount, hundredths))
    sum.addBillionths(hundredths * 10'000'000);
  else
    sum.add(formatAmount(amount));
}

void addDatedUpTo(ExactSum& sum, const std::vector<TransactionRecord>& lines, CalendarDate last) {
  for (const TransactionRecord& line : lines) {
    const auto date = calendarDateOf(line.date.view());
    if (date && *date <= last) addAmount(sum, line.amount);
  }
}

void checkBalances(const Statement& statement, const Books& books, ImportPlan& plan) {
  for (int savings = 0; savings < 2; ++savings) {
    const StatementRow* last = nullptr;
    for (const StatementRow& row : statement.rows)
      if (row.toSavings == (savings != 0) && row.balance) last = &row;
    if (last == nullptr) continue;
    ExactSum sum;
    const Ledger* ledger = savings ? books.savings : books.current;
    if (ledger != nullptr) addDatedUpTo(sum, *ledger, last->date);
    addDatedUpTo(sum, savings ? plan.newSavings : plan.newCurrent, last->date);
    plan.balances.push_back({savings != 0, last->date, *last->balance, sum.value()});
  }
}

}  // namespace

namespace {

// A row's key without its occurrence, and where the occurrence goes in it
// (npos for a key by the bank's id, which has none).
struct RowKey {
  std::string identical;
  std::size_t occurrenceAt = std::string::npos;
};

RowKey rowKey(const StatementRow& row) {
  RowKey key{accountWord(row.toSavings)};
  key.identical.reserve(40 + row.code.size() + row.description.size());
  if (!row.code.empty()) {
    key.identical += " code ";
    for (const char c : row.code) appendEscaped(key.identical, c);
    return key;
  }
  key.identical += " row ";
  key.identical += isoDateText(row.date);
  key.identical += ' ';
  key.identical += row.amount.text();
  key.identical += ' ';
  key.occurrenceAt = key.identical.size();
  appendCollapsedDescription(key.identical, row.description);
  return key;
}

std::string withOccurrence(const RowKey& key, std::size_t occurrence) {
  if (key.occurrenceAt == std::string::npos) return key.identical;
  std::string text;
  text.reserve(key.identical.size() + 12);
  text.append(key.identical, 0, key.occurrenceAt);
  text += '#';
  text += std::to_string(occurrence);
  text += ' ';
  text.append(key.identical, key.occurrenceAt);
  return text;
}

}  // namespace

std::string identicalRowsKey(const StatementRow& row) { return rowKey(row).identical; }

std::string importKey(const StatementRow& row, std::size_t occurrence) {
  return withOccurrence(rowKey(row), occurrence);
}

std::optional<std::string> rowWordsRefusal(const StatementRow& row, std::string_view statementName) {
  const auto where = [&] { return std::string(statementName) + " line " + std::to_string(row.line) + ": "; };
  const auto refused = [&](const std::optional<std::string>& word, std::size_t limit) {
    return word && (word->empty() || word->size() > limit || holdsControlCharacter(*word) ||
                    std::any_of(word->begin(), word->end(), isAsciiSpace));
  };
  if (refused(row.type, Word<9>::limit))
    return where() + "the type " + shownText(*row.type) + " is not one word of 1 to 9 bytes";
  if (refused(row.who, Word<4>::limit))
    return where() + "the who-code " + shownText(*row.who) + " is not one word of 1 to 4 bytes";
  if (!parseWholeAmount(row.amount.amountText()))
    return where() + "the amount " + row.amount.plainText() + " is too large for the files";
  return std::nullopt;
}

namespace {

// Each row's key, and whether the record has it (its line there or gone) or
// the row is untyped; the rest stay new for the near matches to look at.
std::vector<std::string> classifyRows(const Statement& statement, const ImportedRecord& record,
                                      const std::vector<bool>& present, ImportPlan& plan) {
  // The record's rows by key, each key's rows chained in the record's order:
  // `first` gives a key's first row not yet taken, `next` the one after it.
  constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
  std::unordered_map<std::string_view, std::size_t> first;
  first.reserve(record.size());
  std::vector<std::size_t> next(record.size(), none);
  for (std::size_t i = record.size(); i-- > 0;) {
    const auto [at, isNew] = first.try_emplace(record[i].key, i);
    if (!isNew) {
      next[i] = at->second;
      at->second = i;
    }
  }
  std::vector<RowKey> rowKeys;
  rowKeys.reserve(statement.rows.size());
  for (const StatementRow& row : statement.rows) rowKeys.push_back(rowKey(row));
  std::unordered_map<std::string_view, std::size_t> occurrences;
  occurrences.reserve(statement.rows.size());
  std::vector<std::string> keys(statement.rows.size());
  for (std::size_t i = 0; i < statement.rows.size(); ++i) {
    const StatementRow& row = statement.rows[i];
    PlannedRow& planned = plan.rows[i];
    planned.recordedAmount = row.amount.amountText();
    planned.amountChanged = !(ExactDecimal::fromText(planned.recordedAmount) == row.amount);
    const std::size_t occurrence = ++occurrences[rowKeys[i].identical];
    keys[i] = withOccurrence(rowKeys[i], occurrence);
    const auto found = record.empty() ? first.end() : first.find(keys[i]);
    if (found != first.end() && found->second != none) {
      const std::size_t entry = found->second;
      found->second = next[entry];
      planned.fate = present[entry] ? RowFate::importedBefore : RowFate::heldBack;
      if (!present[entry]) planned.heldBackLine = record[entry].ledger + ": " + record[entry].line;
    } else if (!row.type || !row.who) {
      planned.fate = RowFate::untyped;
    }
  }
  return keys;
}

// The rows the commit adds to the record: the rows written or booked.
void recordRows(const Statement& statement, const Books& books, const std::vector<std::size_t>& likeAt,
                std::vector<std::string>& keys, std::vector<std::string>& rowLines, ImportPlan& plan) {
  plan.recordAdded.reserve(
      static_cast<std::size_t>(std::count_if(plan.rows.begin(), plan.rows.end(), [](const PlannedRow& row) {
        return isWritten(row.fate) || row.fate == RowFate::bookedAs;
      })));
  for (std::size_t i = 0; i < statement.rows.size(); ++i) {
    const bool savings = statement.rows[i].toSavings;
    if (plan.rows[i].fate == RowFate::bookedAs)
      rowLines[i] = lineText((*(savings ? books.savings : books.current))[likeAt[i]]);
    if (rowLines[i].empty()) continue;
    plan.recordAdded.push_back({std::move(keys[i]), ledgerOf(savings), std::move(rowLines[i])});
    ++plan.recordedRows;
  }
}

}  // namespace

Result<std::string, ImportPlan> planImport(const Statement& statement, const Books& books,
                                           const ImportChoices& choices) {
  ImportPlan plan;
  plan.rows.resize(statement.rows.size());
  LedgerView ledgers[2] = {{books.current, {}}, {books.savings, {}}};
  const ImportedRecord empty;
  const ImportedRecord& record = books.record ? *books.record : empty;
  const std::vector<bool> present = findRecordedLines(record, ledgers);
  std::vector<std::string> keys = classifyRows(statement, record, present, plan);
  std::vector<std::size_t> likeAt(statement.rows.size());
  matchNearLines(statement, plan.rows, ledgers, likeAt);
  if (std::string refusal = applyChoices(plan.rows, choices); !refusal.empty()) return refusal;
  std::vector<std::string> rowLines(statement.rows.size());
  appendNewLines(statement, plan, false, books.current, plan.newCurrent, rowLines);
  appendNewLines(statement, plan, true, books.savings, plan.newSavings, rowLines);
  recordRows(statement, books, likeAt, keys, rowLines, plan);
  checkBalances(statement, books, plan);
  return plan;
}
