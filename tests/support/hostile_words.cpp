/*
 * Pairs byte sequences that would steer a terminal with the escaped text expected in their place,
 * and picks the expectation that fits the terminal at hand. The table is built once and shared by
 * its callers.
 */
#include "support/hostile_words.h"

#include "text/reads_utf8.h"

using namespace std::string_literals;

const std::string& HostileWord::shown() const { return terminalReadsUtf8() ? posix : windows; }

const std::vector<HostileWord>& hostileWords() {
  // Static, because callers get a reference to it. A literal is split after an escape such as
  // \x9b, which would otherwise take in the 2 that follows. The Nul word needs the s suffix, since
  // a plain literal would be cut at its zero byte.
  static const std::vector<HostileWord> words = {
      {"CsiErasingALine", "a\x1b[2Kb", "a\\x1b[2Kb", "a\\x1b[2Kb"},
      {"OscEndedByBel", "\x1b]0;own\x07", "\\x1b]0;own\\x07", "\\x1b]0;own\\x07"},
      {"Osc52EndedBySt", "\x1b]52;c;\x1b\\", "\\x1b]52;c;\\x1b\\", "\\x1b]52;c;\\x1b\\"},
      {"DeviceAttributesQuery", "\x1b[c", "\\x1b[c", "\\x1b[c"},
      {"C1CsiInUtf8",
       "a\xc2\x9b"
       "2Jb",
       "a\\u009b2Jb",
       "a\xc2\x9b"
       "2Jb"},
      {"C1OscInUtf8",
       "\xc2\x9d"
       "0;t\xc2\x9c",
       "\\u009d0;t\\u009c",
       "\xc2\x9d"
       "0;t\xc2\x9c"},
      {"LoneCsiByte",
       "a\x9b"
       "2Jb",
       "a\\x9b2Jb",
       "a\x9b"
       "2Jb"},
      {"Delete", "t\x7f", "t\\x7f", "t\\x7f"},
      {"Nul", "a\0b"s, "a\\x00b", "a\\x00b"},
      {"RightToLeftOverride",
       "\xe2\x80\xae"
       "gel",
       "\\u202egel",
       "\xe2\x80\xae"
       "gel"},
      {"LeftToRightEmbedding",
       "\xe2\x80\xaa"
       "x",
       "\\u202ax",
       "\xe2\x80\xaa"
       "x"},
      {"FirstStrongIsolate",
       "\xe2\x81\xa8"
       "x\xe2\x81\xa9",
       "\\u2068x\\u2069",
       "\xe2\x81\xa8"
       "x\xe2\x81\xa9"},
  };
  return words;
}
