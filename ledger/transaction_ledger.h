#pragma once

#include <cstdint>
#include <functional>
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
#include "ledger/amount_format.h"
#include "ledger/record_file_load.h"
#include "ledger/transaction_record.h"

inline const std::string currentLedgerPath = "current.txt";
inline const std::string savingsLedgerPath = "savings.txt";

// The transactions of one ledger file in file order, without the end marker.
// Its size is the number of transactions; the table grows as needed.
using Ledger = std::vector<TransactionRecord>;

using LedgerLoad = RecordFileLoad<Ledger>;

inline constexpr std::string_view ledgerEndMarker = "0 00/00/00 none n 0  \n";

// Reads a ledger up to its end marker, the first record numbered 0. A missing
// file is an empty ledger; a file that stops cleanly after whole records
// without an end marker is read as those records.
LedgerLoad loadLedger(Disk& disk, const std::string& path);
LedgerLoad parseLedger(std::string_view text, const std::string& path);

// A ledger loaded by a screen that waits for the user before it saves, with
// the file's fingerprint: its checksum is taken from the very bytes the
// records were read from.
struct LedgerToChange {
  LedgerLoad load;
  FileFingerprint fingerprint;
};
LedgerToChange loadLedgerToChange(Disk& disk, const std::string& path);

// Whether the file still holds exactly the bytes loadLedgerToChange read,
// checked before saving so that a change made meanwhile is never
// overwritten. The file is read again for its checksum, not parsed again.
// When the file could not be read at all, `unreadable` says why.
bool ledgerStillAsLoaded(Disk& disk, const std::string& path, const LedgerToChange& loaded,
                         std::optional<FileProblem>& unreadable);

// The number a new transaction gets: its position, not the largest number + 1.
std::int32_t nextTransactionNumber(const Ledger& ledger);

// The text of one record line, with its line end.
std::string recordLineText(const TransactionRecord& record);

// A ledger as a view showed it: its transactions and, for each, the short
// text its row gave the amount, so that the rewrite after a transfer copies
// the texts instead of formatting every amount again. A text is 0 until a
// row makes it, and for an amount longer than eight characters; the rewrite
// formats those itself.
class ShownLedger {
 public:
  explicit ShownLedger(Ledger records) : records_(std::move(records)), amountTexts_(records_.size()) {}

  const Ledger& records() const { return records_; }
  std::span<ShortAmountText> amountTexts() { return amountTexts_; }
  std::span<const ShortAmountText> amountTexts() const { return amountTexts_; }

 private:
  Ledger records_;
  std::vector<ShortAmountText> amountTexts_;  // one for each transaction
};

// The whole file: the ledger's transactions, the new records, the end marker.
std::string ledgerText(const Ledger& ledger, std::span<const TransactionRecord> newRecords);
// The same text made piece by piece while it is written, for rewriting a long
// ledger without holding its whole text. It refers to the ledger and the new
// records, which must outlive it.
TextPieces ledgerTextPieces(const Ledger& ledger, std::span<const TransactionRecord> newRecords);
// Records made one at a time while a file is written: called once, it hands
// each to `add` in order, so that many never have to be held together.
using RecordSource = std::function<void(const std::function<void(const TransactionRecord&)>& add)>;
// The same with the new records made while they are written.
TextPieces ledgerTextPieces(const Ledger& ledger, RecordSource newRecords);
// The same for a ledger a view showed, with the amounts' texts its rows made.
TextPieces ledgerTextPieces(const ShownLedger& ledger, std::span<const TransactionRecord> newRecords);

// Rewrites the file atomically with the ledger, the new records and the end marker.
std::optional<FileProblem> saveLedger(Disk& disk, const std::string& path, const Ledger& ledger,
                                      std::span<const TransactionRecord> newRecords);

// Sum of the amounts in file order, rounded to single precision after each
// addition: the one total that the views and listings show and that the
// balancing goes by. With `keep`, of the transactions it keeps.
template <typename Keep>
float ledgerTotal(const Ledger& ledger, Keep keep) {
  float total = 0;
  for (const TransactionRecord& record : ledger) {
    if (keep(record)) total += record.amount;
  }
  return total;
}
float ledgerTotal(const Ledger& ledger);
