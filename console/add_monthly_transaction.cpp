/*
 * Adds one standing transaction to the monthly list, asking for nothing but its amount. The list
 * is loaded before the question, and the loaded records serve both to number the new one and to
 * check, before saving, that the file has not changed during the typing.
 */
#include "console/add_monthly_transaction.h"

#include "ledger/monthly_list.h"
#include "terminal/clear_screen.h"
#include "terminal/entry_save.h"
#include "terminal/keyboard_answers.h"
#include "terminal/message.h"

void addMonthlyTransaction(Console& console, Host& host) {
  clearScreen(console);
  const MonthlyListLoad monthly = loadMonthlyList(host.disk, monthlyListPath);
  if (const auto& problem = monthly.problem) {
    showMessage(console, problem->describe() + ". No monthly transaction can be added until it is mended.\n");
    dropTypedLine(console.in);
    return;
  }
  const auto amount = askAmount(console, "monthly transaction");
  // At the end of input the line end that follows the answer is still
  // written; a refused amount has ended its own line.
  if (!amount && console.in.fail()) console.out << '\n';
  if (!amount) return;
  console.out << '\n';
  // Numbered by count: after 12 loaded records the new one is 13.
  const MonthlyRecord record{static_cast<std::int32_t>(monthly.records.size()) + 1, *Word<9>::from("STO"), 'A',
                             amount->value};
  // The callbacks refer to the local list, record and host, so they must not be kept beyond this
  // call.
  saveUnlessChangedWhileTyping(
      console, {monthlyListPath, "monthly transaction", "the answer was typed", true,
                [&] { return monthlyListStillAsLoaded(host.disk, monthlyListPath, monthly.records); },
                [&] { return saveMonthlyList(host.disk, monthlyListPath, monthly.records, record, "option 4's add"); },
                recordedAmountNote(*amount)});
}
