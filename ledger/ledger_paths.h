#pragma once

#include <string>

// The names of the two ledgers in the household's folder.
inline const std::string currentLedgerPath = "current.txt";
inline const std::string savingsLedgerPath = "savings.txt";
