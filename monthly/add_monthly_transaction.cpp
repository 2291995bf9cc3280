#include "monthly/add_monthly_transaction.h"

#include "ledger/monthly_list.h"
#include "terminal/clear_screen.h"
#include "terminal/keyboard_answers.h"
#include "terminal/message.h"

void addMonthlyTransaction(Console& console) {
  clearScreen(console);
  const MonthlyListLoad monthly = loadMonthlyList(monthlyListPath);
  if (monthly.problem) {
    showMessage(console.out,
                monthly.problem->describe() + ". No monthly transaction can be added until it is mended.\n");
    dropTypedLine(console.in);
    return;
  }
  const auto amount = askAmount(console, "monthly transaction");
  // At the end of input the line end that follows the answer is still
  // written; a refused amount has ended its own line.
  if (!amount && console.in.fail()) console.out << '\n';
  if (!amount) return;
  console.out << '\n';
  std::optional<FileProblem> unreadable;
  if (!monthlyListStillAsLoaded(monthlyListPath, monthly.list, unreadable)) {
    if (unreadable)
      showMessage(console.out, unreadable->describe() + "; the monthly transaction was not added.\n");
    else
      showMessage(console.out,
                  monthlyListPath + " changed while the answer was typed; the monthly transaction was not added.\n");
    return;
  }
  const MonthlyRecord record{static_cast<std::int32_t>(monthly.list.size()) + 1, *Word<9>::from("STO"), 'A', *amount};
  if (const auto problem = saveMonthlyList(monthlyListPath, monthly.list, record))
    showMessage(console.out, problem->describe() + "; the monthly transaction was not added.\n");
}
