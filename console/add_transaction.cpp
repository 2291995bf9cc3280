/*
 * Asks for a transaction's type, who-code and amount one after the other and adds it to the
 * current account. The ledger is loaded first, so that a damaged file is reported before anything
 * is asked and the new number can be shown. An answer that is missing or refused ends the entry
 * with the file as it was. Saving depends on the ledger still being as it was loaded.
 */
#include "console/add_transaction.h"

#include <string>

#include "ledger/today.h"
#include "ledger/transaction_ledger.h"
#include "terminal/clear_screen.h"
#include "terminal/entry_save.h"
#include "terminal/keyboard_answers.h"
#include "terminal/message.h"
#include "text/shown_text.h"

namespace {

// Gives nothing in two cases: no answer could be read, or the answer was refused. Only the refusal
// prints a message here, so callers just return.
template <std::size_t Limit>
std::optional<Word<Limit>> askWord(Console& console, std::string_view prompt, std::string_view name) {
  console.out << prompt;
  const auto answer = readAnswerWord(console.in);
  if (!answer) return std::nullopt;
  CheckedAnswer<Word<Limit>> checked = checkWordAnswer<Limit>(*answer, name, "transaction", console.charset);
  if (!checked.value) refuseAnswer(console, checked.refusal);
  return checked.value;
}

}  // namespace

void addTransaction(Console& console, Host& host) {
  clearScreen(console);
  const LedgerToChange current = loadLedgerToChange(host.disk, currentLedgerPath);
  if (current.load.problem) {
    showMessage(console, current.load.problem->describe() + ". No transaction can be added until it is mended.\n");
    dropTypedLine(console.in);
    return;
  }
  TransactionRecord record;
  // Taken from the records loaded above, and so right only while the file stays the same; the
  // check before the save guards that.
  record.number = nextTransactionNumber(current.load.records);
  console.out << "Transaction Number: " << record.number << '\n';

  const auto type = askWord<9>(console, "insert the type of payment ", "The type of payment");
  if (!type) return;
  const auto who = askWord<4>(console, "insert who made payment (t or w) ", "Who made the payment");
  if (!who) return;
  const auto amount = askAmount(console, "transaction");
  if (!amount) return;

  record.type = *type;
  record.who = *who;
  record.amount = amount->value;
  saveUnlessChangedWhileTyping(console, {currentLedgerPath, "transaction", "the answers were typed", false,
                                         [&] { return ledgerStillAsLoaded(host.disk, currentLedgerPath, current); },
                                         [&] {
                                           // Dated inside the save step, not before the questions,
                                           // so an entry begun before midnight and finished after
                                           // it gets the later day. The record is captured by
                                           // reference for this.
                                           record.date = *Word<8>::from(todayDateText(host.today));
                                           return saveLedger(host.disk, currentLedgerPath, current.load.records,
                                                             std::span(&record, 1), "option 3's add");
                                         },
                                         recordedAmountNote(*amount)});
}
