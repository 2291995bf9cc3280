#pragma once

#include <string>
#include <string_view>

// The text of a word from a ledger (a type or a who-code) as the journal
// writes it, in account names, descriptions and tags alike: a function of
// the word's bytes alone, so the same type is the same account in every
// export, and distinct words never share a text. ASCII letters and digits,
// '-', '_', '.' and '/' stand as they are, and so do UTF-8 characters other than
// the ones below. Everything else is escaped after a backslash:
//   \xHH        any other ASCII byte (control bytes, ':', ';', brackets,
//               spaces of any kind, '\' itself) and each byte that is not
//               part of a valid UTF-8 character;
//   \uHHHH      a UTF-8 character from U+0080 to U+FFFF that is a control,
//               a space, an invisible format character (such as the
//               bidirectional controls) or a noncharacter;
//   \UHHHHHHHH  such a character above U+FFFF.
// Each backslash in the text starts an escape, so the word can be read back.
std::string journalWord(std::string_view word);
// The same, added to `out`.
void appendJournalWord(std::string& out, std::string_view word);
