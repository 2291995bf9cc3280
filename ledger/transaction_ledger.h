#pragma once

#include <cstdint>
#include <functional>
#include <ios>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/disk.h"
#include "files/file_fingerprint.h"
#include "files/file_problem.h"
#include "files/file_replace.h"
#include "files/step_result.h"
#include "ledger/amount_format.h"
#include "ledger/exact_decimal.h"
#include "ledger/ledger_paths.h"
#include "ledger/ledger_total.h"
#include "ledger/record_file_load.h"
#include "ledger/record_source.h"
#include "ledger/shown_ledger.h"
#include "ledger/transaction_record.h"

using LedgerLoad = RecordFileLoad<Ledger>;

// Room for every record a text of this size could hold, so that a reader of
// a long ledger fills a table reserved once instead of growing and copying
// it again and again. A size alone never asks for more room than 64 MiB of
// text could fill: beyond that the table grows as it is read, so a huge file
// of anything but records never reserves what it does not use.
std::size_t mostRecords(std::streamoff textSize);

// Reads a ledger up to its end marker, the first record numbered 0. A missing
// file is an empty ledger. A file is whole only with its end marker and
// nothing but whitespace after it: one without it (cut between records,
// empty) gives its records with the problem, and so does one with text after
// it, whose records before the end marker are read.
LedgerLoad loadLedger(Disk& disk, const std::string& path);
LedgerLoad parseLedger(std::string_view text, const std::string& path);

// A ledger loaded by a screen that waits for the user before it saves, with
// the file's fingerprint: its checksum is taken from the very bytes the
// records were read from.
struct [[nodiscard]] LedgerToChange {
  LedgerLoad load;
  FileFingerprint fingerprint;
};
LedgerToChange loadLedgerToChange(Disk& disk, const std::string& path);

// Whether the file still holds exactly the bytes loadLedgerToChange read,
// checked before saving so that a change made meanwhile is never
// overwritten. The file is read again for its checksum, not parsed again.
// Fails when the file could not be read at all, saying why.
FileResult<bool> ledgerStillAsLoaded(Disk& disk, const std::string& path, const LedgerToChange& loaded);

// The number a new transaction gets: its position, not the largest number + 1.
std::int32_t nextTransactionNumber(const Ledger& ledger);

// The text of one record line, with its line end.
std::string recordLineText(const TransactionRecord& record);

// The whole file: the ledger's transactions, the new records, the end marker.
std::string ledgerText(const Ledger& ledger, std::span<const TransactionRecord> newRecords);
// The same text made piece by piece while it is written, for rewriting a long
// ledger without holding its whole text. It refers to the ledger and the new
// records, which must outlive it.
TextPieces ledgerTextPieces(const Ledger& ledger, std::span<const TransactionRecord> newRecords);
// The same with the new records made while they are written.
TextPieces ledgerTextPieces(const Ledger& ledger, RecordSource newRecords);
// The same for a ledger a view showed, with the amounts' texts its rows made.
TextPieces ledgerTextPieces(const ShownLedger& ledger, std::span<const TransactionRecord> newRecords);

// Rewrites the file atomically with the ledger, the new records and the end
// marker; `what` names the change in the record of changes.
ChangeResult saveLedger(Disk& disk, const std::string& path, const Ledger& ledger,
                        std::span<const TransactionRecord> newRecords, std::string_view what = "a ledger's change");
