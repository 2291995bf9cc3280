/*
 * Spells out the program's fixed screens as literal text, so that a test can compare whole output
 * with them. Longer screens are composed from shorter ones, which makes the line ends matter:
 * loading() stops without one and start() supplies it, while menu() already includes the one that
 * follows an answer.
 */
#include "support/expected_screens.h"

#include "support/date_stamps.h"
#include "terminal/message.h"

namespace screens {

std::string dashes(int count) { return std::string(static_cast<std::size_t>(count), '-'); }

std::string loading() {
  return "Welcome to Tobrin's Accounts Management Program \n" + dashes(51) + " \n" + "Loading Please Wait \n" +
         dashes(51);
}

std::string start(int months) {
  std::string text =
      loading() + "\n" + "It has been " + std::to_string(months) + " months before you last opened this application.\n";
  if (months > 0) text += "Adding Monthly Transactions \n";
  return text;
}

std::string noAccountsFound(const std::filesystem::path& folder) {
  // The folder's name is wrapped together with the message, so its length affects where the lines
  // break.
  return wrapMessage("No accounts were found in " + folder.string() +
                     ", so a new household starts here: see \"Quick start\" in the README.\n");
}

std::string menu() {
  return "Main Menu:\n" + dashes(43) + " \n" +
         "Please Select ONE of the Following Options \n \n"
         "1: View Current Account \n"
         "2: View Savings Account \n"
         "3: Add a Transaction to the Current Account \n"
         "4: Add a monthly transaction \n"
         "5: display wife's transactions \n"
         "6: display Your transactions \n"
         "7: End Program \n" +
         dashes(43) + " \n" + "Your selection is: \n";
}

std::string menuAwaitingAnswer() {
  const std::string text = menu();
  // Cutting one character relies on menu() ending with a single line end right after the prompt.
  return text.substr(0, text.size() - 1);
}

std::string closing() {
  return dashes(50) + " \n" + "Saving Your Accounts... \nClosing Your Accounts... \nEnding Program... \n" + dashes(50) +
         "\n";
}

std::string invalidSelection() {
  // No line end parts the two bars, so these 51 dashes run into the 50 of closing() and form one
  // line of 101.
  return "!!!Please enter a correct Value Next Time!!! \n The Application Will Now END.\n" + dashes(51) + closing();
}

// This takes the wall clock's date, not stamps::runDay(), so a fixed run day does not change it.
std::string todayText() { return stamps::ledgerDate(stamps::todayDate()); }

}  // namespace screens
