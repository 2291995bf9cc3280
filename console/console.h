#pragma once

#include <istream>
#include <ostream>

// Where a screen reads its answers and writes its text. The program passes
// the real console; tests pass string streams.
struct Console {
  std::istream& in;
  std::ostream& out;
  bool isTerminal = false;   // only a real console window is ever cleared
};

// Standard input and output, with standard input tied to standard output so
// that a prompt without a line end is visible before the program waits.
Console standardConsole();
