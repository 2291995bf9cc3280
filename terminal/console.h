#pragma once

#include <chrono>
#include <functional>
#include <istream>
#include <ostream>

#include "text/charset.h"

// Waits for the given time; tests replace it to record the pauses.
using Sleeper = std::function<void(std::chrono::nanoseconds)>;

// Where a screen reads its answers and writes its text. The program passes
// the real console; tests pass string streams.
struct Console {
  std::istream& in;
  std::ostream& out;
  bool isTerminal = false;  // only a real console window is ever cleared
  // How the pauses wait: only someone watching a console needs them, so
  // without a sleeper, as through a pipe, they do not wait at all.
  Sleeper sleep = nullptr;
  // How the terminal reads the text written to it: the escaping and the
  // columns of text from outside follow it.
  Charset charset = defaultCharset();
};

// Standard input and output, with standard input tied to standard output so
// that a prompt without a line end is visible before the program waits. The
// pauses sleep only when standard output is a console. The terminal reads
// the charset told (terminalCharset() in output_kind.h).
Console standardConsole(Charset charset);
