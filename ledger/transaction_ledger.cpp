#include "ledger/transaction_ledger.h"

#include <algorithm>
#include <charconv>
#include <new>

#include "ledger/amount_format.h"
#include "ledger/file_read.h"
#include "ledger/file_replace.h"
#include "ledger/record_fields.h"

namespace {

// Room for every record the text could hold, so that a long ledger is read
// without growing and copying its table again and again. A record takes at
// least ten characters ("1 d t w 1\n"). Only the part of the room that is
// filled takes up memory. A file's size alone never asks for more room than
// 64 MiB of text could fill: beyond that the table grows as it is read, so a
// huge file of anything but records never reserves what it does not use.
std::size_t mostRecords(std::streamoff textSize) {
  constexpr std::streamoff shortestRecord = 10;
  constexpr std::streamoff largestReserved = 64 * 1024 * 1024;
  return textSize < 0 ? 0 : static_cast<std::size_t>(std::min(textSize, largestReserved) / shortestRecord + 1);
}

// A record in the layout the program writes: single spaces between the
// fields, all of it before the end of the text read so far. Its words are
// found here directly and read with the same field readers as below. Returns
// nullopt, having taken nothing, for anything else, which the general reader
// then reads or explains.
std::optional<TransactionRecord> readUsualRecord(TokenScanner& scanner) {
  const std::string_view text = scanner.unscanned();
  std::size_t i = 0;
  int lineEnds = 0;
  while (i < text.size() && isWordSeparator(text[i])) lineEnds += text[i++] == '\n' ? 1 : 0;
  std::string_view words[5];
  for (std::size_t field = 0; field < 5; ++field) {
    const std::size_t start = i;
    while (i < text.size() && !isWordSeparator(text[i])) ++i;
    if (i == start || i == text.size()) return std::nullopt;
    words[field] = text.substr(start, i - start);
    // Each word but the last is followed by one space; the last by any separator.
    if (field < 4 && text[i++] != ' ') return std::nullopt;
  }
  // A word too long for any field is left to the general reader to explain.
  if (words[0].size() > TokenScanner::longestWord || words[4].size() > TokenScanner::longestWord)
    return std::nullopt;
  const auto number = parseWholeInteger(words[0]);
  const auto date = Word<8>::from(words[1]);
  const auto type = Word<9>::from(words[2]);
  const auto who = Word<4>::from(words[3]);
  const auto amount = parseWholeAmount(words[4]);
  if (!number || !date || !type || !who || !amount) return std::nullopt;
  scanner.skip(i, lineEnds);
  return TransactionRecord{*number, *date, *type, *who, *amount};
}

// Without the room, as under a tight memory limit, the table grows as it is read.
void reserveRoom(Ledger& ledger, std::size_t room) {
  try {
    ledger.reserve(room);
  } catch (const std::bad_alloc&) {
  }
}

LedgerLoad readRecords(TokenScanner& scanner, const std::string& path, std::size_t room) {
  LedgerLoad result;
  reserveRoom(result.ledger, room);
  RecordFields fields(scanner, path);
  while (true) {
    if (const auto record = readUsualRecord(scanner)) {
      if (record->number == 0) break;
      result.ledger.push_back(*record);
      continue;
    }
    const auto number = fields.number();
    if (!number) break;
    const auto date = fields.word<8>("date");
    if (!date) break;
    const auto type = fields.word<9>("type");
    if (!type) break;
    const auto who = fields.word<4>("who-code");
    if (!who) break;
    const auto amount = fields.amount();
    if (!amount) break;
    if (*number == 0) break;
    result.ledger.push_back(TransactionRecord{*number, *date, *type, *who, *amount});
  }
  result.problem = fields.takeProblem();
  return result;
}

}  // namespace

LedgerLoad parseLedger(std::string_view text, const std::string& path) {
  TokenScanner scanner(text);
  return readRecords(scanner, path, mostRecords(static_cast<std::streamoff>(text.size())));
}

// The file is read piece by piece, so its whole text is never held. A ledger
// whose records do not fit in memory is refused as a whole.
LedgerLoad loadLedger(const std::string& path) {
  return scanRecordFile<LedgerLoad>(path, [&](TokenScanner& scanner, std::streamoff size) {
    return readRecords(scanner, path, mostRecords(size));
  });
}

bool ledgerStillAsLoaded(const std::string& path, const Ledger& loaded, std::optional<FileProblem>& unreadable) {
  LedgerLoad now = loadLedger(path);
  if (now.problem && now.problem->line == 0) unreadable = std::move(now.problem);
  return !now.problem && !unreadable && now.ledger == loaded;
}

std::int32_t nextTransactionNumber(const Ledger& ledger) {
  return static_cast<std::int32_t>(ledger.size()) + 1;
}

void appendRecordLine(std::string& out, const TransactionRecord& record) {
  char line[longestRecordLine];
  char* end = std::to_chars(line, line + longestRecordLine, record.number).ptr;
  for (const std::string_view word : {record.date.view(), record.type.view(), record.who.view()}) {
    *end++ = ' ';
    end = std::copy(word.begin(), word.end(), end);
  }
  *end++ = ' ';
  end = writeAmount(end, record.amount);
  *end++ = '\n';
  out.append(line, end);
}

std::string appendLineText(const TransactionRecord& record) {
  std::string line;
  appendRecordLine(line, record);
  return line;
}

std::string ledgerText(const Ledger& ledger, std::span<const TransactionRecord> newRecords) {
  std::string text;
  // Reserving for the longest lines costs only address space: memory is
  // taken as the text is written.
  text.reserve((ledger.size() + newRecords.size()) * longestRecordLine + ledgerEndMarker.size());
  for (const TransactionRecord& record : ledger) appendRecordLine(text, record);
  for (const TransactionRecord& record : newRecords) appendRecordLine(text, record);
  text += ledgerEndMarker;
  return text;
}

TextPieces ledgerTextPieces(const Ledger& ledger, std::span<const TransactionRecord> newRecords) {
  return [&ledger, newRecords](const std::function<void(std::string_view)>& write) {
    constexpr std::size_t pieceSize = 64 * 1024;
    std::string piece;
    piece.reserve(pieceSize + longestRecordLine);
    const auto add = [&](const TransactionRecord& record) {
      appendRecordLine(piece, record);
      if (piece.size() >= pieceSize) {
        write(piece);
        piece.clear();
      }
    };
    for (const TransactionRecord& record : ledger) add(record);
    for (const TransactionRecord& record : newRecords) add(record);
    piece += ledgerEndMarker;
    write(piece);
  };
}

std::optional<FileProblem> saveLedger(const std::string& path, const Ledger& ledger,
                                      std::span<const TransactionRecord> newRecords) {
  const PiecewiseReplacement file{path, ledgerTextPieces(ledger, newRecords)};
  return replaceFilesPiecewise(std::span(&file, 1));
}

float ledgerTotal(const Ledger& ledger) {
  return ledgerTotal(ledger, [](const TransactionRecord&) { return true; });
}
