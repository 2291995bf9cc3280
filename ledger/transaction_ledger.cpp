#include "ledger/transaction_ledger.h"

#include <algorithm>
#include <charconv>
#include <new>

#include "files/file_read.h"
#include "files/file_replace.h"
#include "ledger/amount_format.h"
#include "ledger/line_pieces.h"
#include "ledger/record_fields.h"

namespace {

// Without the room, as under a tight memory limit, the table grows as it is read.
void reserveRoom(Ledger& ledger, std::size_t room) {
  try {
    ledger.reserve(room);
  } catch (const std::bad_alloc&) {
  }
}

LedgerLoad readRecords(TokenScanner& scanner, const std::string& path, std::size_t room) {
  LedgerLoad result;
  reserveRoom(result.records, room);
  // Each record is read in its place at the end of the table.
  struct {
    Ledger& ledger;
    TransactionRecord& slot() { return ledger.emplace_back(); }
    void keep(std::string_view) {}
    void leave() { ledger.pop_back(); }
  } sink{result.records};
  RecordFields fields(scanner, path);
  fields.transactions(sink);
  result.problem = fields.takeProblem();
  return result;
}

}  // namespace

// A record takes at least ten characters ("1 d t w 1\n"). Only the part of
// the room that is filled takes up memory.
std::size_t mostRecords(std::streamoff textSize) {
  constexpr std::streamoff shortestRecord = 10;
  constexpr std::streamoff largestReserved = 64 * 1024 * 1024;
  return textSize < 0 ? 0 : static_cast<std::size_t>(std::min(textSize, largestReserved) / shortestRecord + 1);
}

LedgerLoad parseLedger(std::string_view text, const std::string& path) {
  TokenScanner scanner(text);
  return readRecords(scanner, path, mostRecords(static_cast<std::streamoff>(text.size())));
}

// The file is read piece by piece, so its whole text is never held. A ledger
// whose records do not fit in memory is refused as a whole.
LedgerLoad loadLedger(Disk& disk, const std::string& path) {
  return scanRecordFile<LedgerLoad>(disk, path, [&](TokenScanner& scanner, std::streamoff size) {
    return readRecords(scanner, path, mostRecords(size));
  });
}

LedgerToChange loadLedgerToChange(Disk& disk, const std::string& path) {
  LedgerToChange result{{}, fingerprintBeforeReading(disk, path)};
  Checksum checksum;
  result.load = scanRecordFile<LedgerLoad>(disk, path, [&](TokenScanner& scanner, std::streamoff size) {
    scanner.addReadBytesTo(checksum);
    LedgerLoad read = readRecords(scanner, path, mostRecords(size));
    scanner.readRest();
    result.fingerprint.content.size = scanner.bytesRead();
    return read;
  });
  result.fingerprint.content.checksum = checksum.value();
  return result;
}

FileResult<bool> ledgerStillAsLoaded(Disk& disk, const std::string& path, const LedgerToChange& loaded) {
  std::optional<FileProblem> unreadable;
  const bool unchanged = fileStillAsFingerprinted(disk, path, loaded.fingerprint, unreadable);
  if (unreadable) return *std::move(unreadable);
  return unchanged;
}

std::int32_t nextTransactionNumber(const Ledger& ledger) { return static_cast<std::int32_t>(ledger.size()) + 1; }

namespace {

// The longest record line: an 11-character number, the three words at their
// limits, a 13-character amount, four spaces and the line end.
constexpr std::size_t longestRecordLine = 11 + 8 + 9 + 4 + 13 + 5;

// Room a buffer needs from the start of a line for writeRecordLine: the
// longest line, and the words' fixed-width copies beyond the end of a short one.
constexpr std::size_t recordLineRoom = longestRecordLine + 16;

// The line up to its amount.
char* writeLineStart(char* out, const TransactionRecord& record) {
  out = std::to_chars(out, out + 11, record.number).ptr;
  *out++ = ' ';
  out = record.date.writePadded(out);
  *out++ = ' ';
  out = record.type.writePadded(out);
  *out++ = ' ';
  out = record.who.writePadded(out);
  *out++ = ' ';
  return out;
}

// One record line with its line end, written at `out`, which has
// recordLineRoom characters of room; returns the end of the line.
char* writeRecordLine(char* out, const TransactionRecord& record) {
  out = writeAmount(writeLineStart(out, record), record.amount);
  *out++ = '\n';
  return out;
}

// The same with the amount's text already made, when it is short (not 0).
char* writeRecordLine(char* out, const TransactionRecord& record, ShortAmountText amountText) {
  out = writeLineStart(out, record);
  out = amountText != 0 ? writeShortAmountText(out, amountText) : writeAmount(out, record.amount);
  *out++ = '\n';
  return out;
}

}  // namespace

std::string recordLineText(const TransactionRecord& record) {
  char line[recordLineRoom];
  return std::string(line, writeRecordLine(line, record));
}

namespace {

// Writes the lines of the whole file to `pieces`. `amountTexts` is empty, or
// holds the short text of each of the ledger's amounts (ShownLedger);
// `forEachNew(add)` hands `add` each new record.
template <typename Pieces, typename ForEachNew>
void writeLedgerLines(Pieces& pieces, const Ledger& ledger, std::span<const ShortAmountText> amountTexts,
                      const ForEachNew& forEachNew) {
  if (amountTexts.empty()) {
    for (const TransactionRecord& record : ledger) pieces.done(writeRecordLine(pieces.line(), record));
  } else {
    for (std::size_t i = 0; i < ledger.size(); ++i)
      pieces.done(writeRecordLine(pieces.line(), ledger[i], amountTexts[i]));
  }
  forEachNew([&pieces](const TransactionRecord& record) { pieces.done(writeRecordLine(pieces.line(), record)); });
  pieces.add(ledgerEndMarker);
  pieces.flush();
}

// Hands each of the records to `add`, as a RecordSource does.
auto eachOf(std::span<const TransactionRecord> records) {
  return [records](const auto& add) {
    for (const TransactionRecord& record : records) add(record);
  };
}

template <typename ForEachNew>
TextPieces textPieces(const Ledger& ledger, std::span<const ShortAmountText> amountTexts, ForEachNew forEachNew) {
  return [&ledger, amountTexts, forEachNew](const std::function<void(std::string_view)>& write) {
    LinePieces pieces(recordLineRoom, std::cref(write));
    writeLedgerLines(pieces, ledger, amountTexts, forEachNew);
  };
}

}  // namespace

std::string ledgerText(const Ledger& ledger, std::span<const TransactionRecord> newRecords) {
  std::string text;
  // Reserving for the longest lines costs only address space: memory is
  // taken as the text is written.
  text.reserve((ledger.size() + newRecords.size()) * longestRecordLine + ledgerEndMarker.size());
  LinePieces pieces(recordLineRoom, [&text](std::string_view piece) { text += piece; });
  writeLedgerLines(pieces, ledger, {}, eachOf(newRecords));
  return text;
}

TextPieces ledgerTextPieces(const Ledger& ledger, std::span<const TransactionRecord> newRecords) {
  return textPieces(ledger, {}, eachOf(newRecords));
}

TextPieces ledgerTextPieces(const Ledger& ledger, RecordSource newRecords) {
  return textPieces(ledger, {}, std::move(newRecords));
}

TextPieces ledgerTextPieces(const ShownLedger& ledger, std::span<const TransactionRecord> newRecords) {
  return textPieces(ledger.records(), ledger.amountTexts(), eachOf(newRecords));
}

ChangeResult saveLedger(Disk& disk, const std::string& path, const Ledger& ledger,
                        std::span<const TransactionRecord> newRecords, std::string_view what) {
  const PiecewiseReplacement file{path, ledgerTextPieces(ledger, newRecords)};
  return replaceFilesPiecewise(disk, std::span(&file, 1), what);
}
