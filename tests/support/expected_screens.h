#pragma once

#include <filesystem>
#include <string>

// The program's fixed screens as they appear when its output is not a
// console window (no clearing), for building expected outputs.
namespace screens {

std::string dashes(int count);

// Banner and loading bar, before the start-up month check.
std::string loading();
// Banner, loading bar and the month report, up to the first menu.
std::string start(int months);
// The main menu up to its prompt, and the line end written after the answer.
std::string menu();
// The menu as it stands while the program waits for a selection.
std::string menuAwaitingAnswer();
// The closing sequence after selection 7.
std::string closing();
// The invalid-selection message, its bar and the closing sequence.
std::string invalidSelection();

// What a start says above the menu when the folder holds none of the
// accounts' files, naming the folder as the program's working folder.
std::string noAccountsFound(const std::filesystem::path& folder);

// Today's date as MM/DD/YY from the local calendar, worked out independently.
std::string todayText();

inline const std::string emptyLedger = "0 00/00/00 none n 0  \n";
inline const std::string emptyMonthlyList = "0 none n 0  \n";

// A household folder after a run, as TempFolder::listing() gives it: the
// data files, both stamps and the lock, nothing else.
inline const std::string programFiles =
    "accounts.lock\ncurrent.txt\ndatestor.txt\nmonthtrans.txt\nsavings.txt\ntoday.txt\n";
// The same after a change of a ledger or the monthly list, recorded for undo.
inline const std::string programFilesWithHistory = "accounts.history\n" + programFiles;

}  // namespace screens
