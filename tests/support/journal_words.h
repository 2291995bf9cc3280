#pragma once

#include <string>
#include <string_view>

// Reads a journal word back: the inverse of journalWord, written here from
// its description, so that a word that two types share would show.
std::string readJournalWord(std::string_view text);
