#pragma once

#include <string>
#include <string_view>

// Reads a journal word back: the inverse of journalWord, written here from
// its description, so that a word that two types share would show.
std::string readJournalWord(std::string_view text);

// Reads a type back from its Beancount name: the inverse of beancountName.
std::string readBeancountName(std::string_view name);
