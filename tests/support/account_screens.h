#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/expected_screens.h"
#include "terminal/message.h"

// The account screens and the adding dialogue as they appear when the
// program's output is not a console window, for building expected outputs.
namespace screens {

// One table row, each value padded to its column width (Num 5, Date 10,
// Type 15, Who 4, Amount 10) or written in full when it is longer.
std::string row(std::string_view number, std::string_view date, std::string_view type, std::string_view who,
                std::string_view amount);
// The rows of ledger lines written in canonical form ("1 01/15/07 food t 12.5").
std::string rowsOf(std::string_view lines);

// Separator, header line, separator.
std::string tableTop();

// Selections 1 and 2 up to the blank line after the total.
std::string currentView(const std::string& rows, std::string_view total);
std::string savingsView(const std::string& rows, std::string_view total);
// Selections 6 and 5.
std::string holderListing(const std::string& rows, std::string_view total);
std::string wifeListing(const std::string& rows, std::string_view total);

// The messages of the balancing check.
std::string transferredTo(int amount);
std::string transferredFrom(int amount);

// Selection 3 up to the amount prompt; the prompts are written one after
// another because a script's answers are not echoed.
std::string addPrompts(int number);
inline const std::string typePrompt = "insert the type of payment ";
inline const std::string whoPrompt = "insert who made payment (t or w) ";
inline const std::string amountPrompt =
    "insert the amount (if you are deducting from \nthis account press - before entering the value): ";

// The refusals of an answer that cannot be stored, as wrapped on the screen.
inline const std::string typeRefused = wrapMessage(
    "\nThe type of payment can be at most 9 bytes in the file (an accented letter may take two); the transaction was "
    "not added.\n");
inline const std::string whoRefused = wrapMessage(
    "\nWho made the payment can be at most 4 bytes in the file (an accented letter may take two); the transaction was "
    "not added.\n");
inline const std::string amountRefused =
    wrapMessage("\nThe amount must be a number, such as 12.50 or -45; the transaction was not added.\n");
inline const std::string monthlyRefused =
    wrapMessage("\nThe amount must be a number, such as 12.50 or -45; the monthly transaction was not added.\n");
// The refusals of an amount too large for single precision to hold.
inline const std::string amountTooLarge =
    wrapMessage("\nThe amount is too large to hold; the transaction was not added.\n");
inline const std::string monthlyTooLarge =
    wrapMessage("\nThe amount is too large to hold; the monthly transaction was not added.\n");

// The refusal of an amount too small for single precision to keep.
inline const std::string amountTooSmall =
    wrapMessage("\nThe amount is too small to hold (it would be kept as 0); the transaction was not added.\n");

// A whole run with no month passed: the start, what it says above the
// first menu (if anything), then each screen below a menu, then selection 7.
std::string session(const std::vector<std::string>& shownScreens, const std::string& aboveMenu = "");

// A ledger file holding the lines given and the end marker.
std::string ledgerFile(std::string_view lines);

// The file as it was, with the line added just before its end marker: a
// ledger's unless another is given.
std::string withLine(std::string_view file, std::string_view line, std::string_view endMarker = emptyLedger);

}  // namespace screens
