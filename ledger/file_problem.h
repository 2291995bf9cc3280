#pragma once

#include <string>

// Why a file could not be read, trusted or written. Readers and writers
// return one instead of throwing, so every screen can show it and go on.
struct FileProblem {
  std::string path;
  int line = 0;       // the line where the damage was found; 0 when no line is to blame
  std::string what;   // e.g. the amount "12abc" is not a number

  // One sentence without a full stop, naming the file, e.g.
  // current.txt is damaged at line 7: the amount "12abc" is not a number
  std::string describe() const;
};
