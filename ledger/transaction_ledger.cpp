#include "ledger/transaction_ledger.h"

#include <algorithm>
#include <charconv>
#include <new>

#include "ledger/amount_format.h"
#include "files/file_read.h"
#include "files/file_replace.h"
#include "ledger/line_pieces.h"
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

// Room the usual-layout reader wants before a record: the longest record it
// takes, with the separators around it and its fixed-width word copies.
constexpr std::size_t usualRecordRoom = 64;
// The longest amount the usual-layout reader takes; a longer one is left to
// the general reader.
constexpr std::size_t longestUsualAmount = 15;

bool isSpaceOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// A word of 1 to Limit characters followed by one space; returns where the
// next word starts, or nullptr for anything else.
template <std::size_t Limit>
const char* readWordBeforeSpace(const char* p, Word<Limit>& word) {
  const char* start = p;
  while (!isSpaceOrControl(*p) && static_cast<std::size_t>(p - start) <= Limit) ++p;
  const auto size = static_cast<std::size_t>(p - start);
  if (size == 0 || size > Limit || *p != ' ') return nullptr;
  word.assignRoomyText(start, size);
  return p + 1;
}

// A record in the layout the program writes: single spaces between the
// fields, a number of at most nine digits, all of it well before the end of
// the text. Returns the end of the record, before the separator that ends
// it, or nullptr, having taken nothing, for anything else: the general
// reader then reads or explains it.
const char* readUsualRecord(const char* p, TransactionRecord& record) {
  const char* start = p;
  std::int32_t number = 0;
  for (; static_cast<unsigned>(*p - '0') < 10 && p - start < 9; ++p) number = number * 10 + (*p - '0');
  if (p == start || *p != ' ') return nullptr;
  record.number = number;
  if (!(p = readWordBeforeSpace(p + 1, record.date))) return nullptr;
  if (!(p = readWordBeforeSpace(p, record.type))) return nullptr;
  if (!(p = readWordBeforeSpace(p, record.who))) return nullptr;
  start = p;
  while (!isSpaceOrControl(*p) && static_cast<std::size_t>(p - start) <= longestUsualAmount) ++p;
  if (!isWordSeparator(*p)) return nullptr;
  if (!parseWholeAmount(std::string_view(start, static_cast<std::size_t>(p - start)), record.amount)) return nullptr;
  return p;
}

// Reads the records in the usual layout at the start of the text, one after
// another, into the ledger, up to and with the end marker.
struct UsualRecords {
  std::size_t length = 0;   // how much of the text they took
  int lineEnds = 0;         // the line ends within it
  bool ended = false;       // the end marker was among them
};

UsualRecords readUsualRecords(std::string_view text, Ledger& ledger) {
  UsualRecords read;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (true) {
    const char* recordStart = p;
    int lineEnds = 0;
    while (p != end && isWordSeparator(*p)) lineEnds += *p++ == '\n' ? 1 : 0;
    // Read in place, at the end of the table, and taken back when it is
    // not a record after all.
    TransactionRecord& record = ledger.emplace_back();
    const char* recordEnd = end - p >= static_cast<std::ptrdiff_t>(usualRecordRoom) ? readUsualRecord(p, record) : nullptr;
    const bool endMarker = recordEnd && record.number == 0;
    if (!recordEnd || endMarker) ledger.pop_back();
    if (!recordEnd) {
      read.length = static_cast<std::size_t>(recordStart - text.data());
      return read;
    }
    read.lineEnds += lineEnds;
    p = recordEnd;
    if (endMarker) {
      read.length = static_cast<std::size_t>(p - text.data());
      read.ended = true;
      return read;
    }
  }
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
    const UsualRecords usual = readUsualRecords(scanner.unscanned(), result.ledger);
    scanner.skip(usual.length, usual.lineEnds);
    if (usual.ended) break;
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

LedgerToChange loadLedgerToChange(const std::string& path) {
  LedgerToChange result{{}, fingerprintBeforeReading(path)};
  Checksum checksum;
  result.load = scanRecordFile<LedgerLoad>(path, [&](TokenScanner& scanner, std::streamoff size) {
    scanner.addReadBytesTo(checksum);
    LedgerLoad read = readRecords(scanner, path, mostRecords(size));
    scanner.readRest();
    result.fingerprint.content.size = scanner.bytesRead();
    return read;
  });
  result.fingerprint.content.checksum = checksum.value();
  return result;
}

bool ledgerStillAsLoaded(const std::string& path, const LedgerToChange& loaded,
                         std::optional<FileProblem>& unreadable) {
  return fileStillAsFingerprinted(path, loaded.fingerprint, unreadable);
}

std::int32_t nextTransactionNumber(const Ledger& ledger) {
  return static_cast<std::int32_t>(ledger.size()) + 1;
}

char* writeRecordLine(char* out, const TransactionRecord& record) {
  out = std::to_chars(out, out + 11, record.number).ptr;
  *out++ = ' ';
  out = record.date.writePadded(out);
  *out++ = ' ';
  out = record.type.writePadded(out);
  *out++ = ' ';
  out = record.who.writePadded(out);
  *out++ = ' ';
  out = writeAmount(out, record.amount);
  *out++ = '\n';
  return out;
}

std::string recordLineText(const TransactionRecord& record) {
  char line[recordLineRoom];
  return std::string(line, writeRecordLine(line, record));
}

namespace {

// Writes the lines of the whole file to `pieces`.
template <typename Pieces>
void writeLedgerLines(Pieces& pieces, const Ledger& ledger, std::span<const TransactionRecord> newRecords) {
  for (const TransactionRecord& record : ledger) pieces.done(writeRecordLine(pieces.line(), record));
  for (const TransactionRecord& record : newRecords) pieces.done(writeRecordLine(pieces.line(), record));
  pieces.add(ledgerEndMarker);
  pieces.flush();
}

}  // namespace

std::string ledgerText(const Ledger& ledger, std::span<const TransactionRecord> newRecords) {
  std::string text;
  // Reserving for the longest lines costs only address space: memory is
  // taken as the text is written.
  text.reserve((ledger.size() + newRecords.size()) * longestRecordLine + ledgerEndMarker.size());
  LinePieces pieces(recordLineRoom, [&text](std::string_view piece) { text += piece; });
  writeLedgerLines(pieces, ledger, newRecords);
  return text;
}

TextPieces ledgerTextPieces(const Ledger& ledger, std::span<const TransactionRecord> newRecords) {
  return [&ledger, newRecords](const std::function<void(std::string_view)>& write) {
    LinePieces pieces(recordLineRoom, std::cref(write));
    writeLedgerLines(pieces, ledger, newRecords);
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
