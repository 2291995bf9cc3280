#pragma once

#include <string>
#include <vector>

// Words a planted or hand-edited file may hold to act on a terminal, each at
// most 9 bytes so that it fits a ledger's type, with the exact text the
// program shows for it.
struct HostileWord {
  const char* name;
  std::string word;
  std::string posix;    // where the terminal reads UTF-8
  std::string windows;  // on a console of a single-byte code page, where 0x80-0x9F are letters
  // The shown text on the platform of this build.
  const std::string& shown() const;
};

const std::vector<HostileWord>& hostileWords();
