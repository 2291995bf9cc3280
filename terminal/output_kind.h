#pragma once

// What standard output is, where the platform tells.

// Whether standard output is a console window rather than a file or a pipe.
bool standardOutputIsTerminal();

// Whether text written to standard output shows UTF-8 characters: on
// Windows the console's code page, elsewhere the locale's character set.
bool standardOutputSpeaksUtf8();

// Makes standard output pass every byte as written: on Windows no line end
// becomes CR LF. Elsewhere there is nothing to do.
void writeStandardOutputUnchanged();

// What a command's output stream is, told by the one who gives the stream:
// the command line gives standard output's, a test its string stream's.
struct OutputKind {
  bool isTerminal = false;  // a console window rather than a file or a pipe
  bool speaksUtf8 = false;  // it shows UTF-8 characters
  // Makes the stream pass every byte as written, for output whose line ends
  // must stay as they are; nothing to do for a stream that already does.
  void (*writeUnchanged)() = [] {};
};

// Standard output's kind.
inline OutputKind standardOutputKind() {
  return {standardOutputIsTerminal(), standardOutputSpeaksUtf8(), writeStandardOutputUnchanged};
}
