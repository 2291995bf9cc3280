#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ledger/amount_text.h"
#include "ledger/eight_bytes.h"
#include "ledger/record_sink.h"
#include "ledger/token_scanner.h"
#include "ledger/transaction_record.h"

// Records in the layout the program writes, read straight from a piece of
// text: single spaces between the fields, a number of at most nine digits,
// a plain amount of at most seven digits, all of it well before the end of
// the piece. Anything else is left to the general reader, which reads it
// word by word and explains damage; both read such a record alike.
namespace usual_records {

// Room wanted before a record: the longest record taken, with the
// separators around it and the eight-at-a-time word copies.
inline constexpr std::size_t recordRoom = 64;

// A word of 1 to Limit characters followed by one space; returns where the
// next word starts, or nullptr for anything else.
template <std::size_t Limit>
const char* readWordBeforeSpace(const char* p, Word<Limit>& word) {
  static_assert(Limit < 16);
  std::size_t size = firstSpaceOrControl(eightBytes(p));
  if (size == 8 && Limit >= 8) size += firstSpaceOrControl(eightBytes(p + 8));
  if (size == 0 || size > Limit || p[size] != ' ') return nullptr;
  word.assignRoomyText(p, size);
  return p + size + 1;
}

// A plain amount of one to seven digits, with an optional minus sign and
// decimal point, read as the general reader reads it; returns its end, or
// nullptr for anything else. It reads at most ten characters and the one
// after them, which the record's room holds.
inline const char* readPlainAmount(const char* p, float& amount) {
  constexpr int mostDigits = 7;
  const PlainDecimal plain = readPlainDecimal(p, NoEnd{}, mostDigits);
  if (plain.count == 0 || plain.count > mostDigits || !isWordSeparator(*plain.end)) return nullptr;
  return plain.nearestFloat(amount) ? plain.end : nullptr;
}

// One record at `p`, with at least recordRoom characters from `p` on.
// Returns its end, before the separator that ends it, with `amountText`
// its amount as written; or nullptr, for the general reader.
inline const char* readRecord(const char* p, TransactionRecord& record, std::string_view& amountText) {
  const char* start = p;
  std::int32_t number = 0;
  for (; isDigit(*p) && p - start < 9; ++p) number = number * 10 + (*p - '0');
  if (p == start || *p != ' ') return nullptr;
  record.number = number;
  if (!(p = readWordBeforeSpace(p + 1, record.date))) return nullptr;
  if (!(p = readWordBeforeSpace(p, record.type))) return nullptr;
  if (!(p = readWordBeforeSpace(p, record.who))) return nullptr;
  start = p;
  if (!(p = readPlainAmount(p, record.amount))) return nullptr;
  amountText = std::string_view(start, static_cast<std::size_t>(p - start));
  return p;
}

struct Run {
  std::size_t length = 0;  // how much of the text the records took
  int lineEnds = 0;        // the line ends within it
  bool ended = false;      // the end marker, the first record numbered 0, was among them
};

// Reads the records at the start of the text one after another, up to and
// with the end marker, into the sink (ledger/record_sink.h).
template <RecordSink Sink>
Run readRun(std::string_view text, Sink& sink) {
  Run run;
  const char* p = text.data();
  const char* const end = p + text.size();
  std::string_view amountText;
  while (true) {
    const char* recordStart = p;
    int lineEnds = 0;
    char before = 0;  // the run starts after a word or at the scanner's place, never inside a line end
    for (; p != end && isWordSeparator(*p); before = *p++) lineEnds += endsALine(*p, before);
    if (end - p < static_cast<std::ptrdiff_t>(recordRoom)) {
      run.length = static_cast<std::size_t>(recordStart - text.data());
      return run;
    }
    TransactionRecord& record = sink.slot();
    const char* recordEnd = readRecord(p, record, amountText);
    if (!recordEnd) {
      sink.leave();
      run.length = static_cast<std::size_t>(recordStart - text.data());
      return run;
    }
    run.lineEnds += lineEnds;
    p = recordEnd;
    if (record.number == 0) {
      sink.leave();
      run.length = static_cast<std::size_t>(p - text.data());
      run.ended = true;
      return run;
    }
    sink.keep(amountText);
  }
}

}  // namespace usual_records
