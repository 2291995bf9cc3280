#pragma once

#include <optional>

#include "text/charset.h"

// What standard output is, where the platform tells.

// Whether standard output is a console window rather than a file or a pipe.
bool standardOutputIsTerminal();

// How the terminal reads the text written to it, asked once at the start:
// elsewhere than on Windows the character set of the locale's LC_CTYPE (from
// LC_ALL, LC_CTYPE and LANG, as setlocale and nl_langinfo(CODESET) tell it,
// or the name's part after the point when that locale is not installed); the
// C locale is put back at once, so that nothing else the program does
// depends on the terminal. UTF-8 is read as UTF-8, the C and POSIX locales
// as ASCII, any other set as single-byte. On Windows the console's code page:
// UTF-8, or a single-byte one.
Charset terminalCharset();

// Makes standard output pass every byte as written: on Windows no line end
// becomes CR LF. Elsewhere there is nothing to do.
void writeStandardOutputUnchanged();

// What a command's output stream is, told by the one who gives the stream:
// the command line gives standard output's, a test its string stream's.
struct OutputKind {
  bool isTerminal = false;  // a console window rather than a file or a pipe
  // How a terminal there reads the text: text from outside is escaped by it,
  // and only UTF-8 shows the chart's blocks.
  Charset charset = defaultCharset();
  // Makes the stream pass every byte as written, for output whose line ends
  // must stay as they are; nothing to do for a stream that already does.
  void (*writeUnchanged)() = [] {};
  // Whether the stream is standard output on a terminal, which a long
  // listing may go through a pager to (terminal/pager.h).
  bool mayPage = false;
};

// The charset text is shown by when the stream is a terminal; nothing when
// it is a file or a pipe, which get the bytes as they are.
inline std::optional<Charset> terminalReading(const OutputKind& kind) {
  return kind.isTerminal ? std::optional<Charset>(kind.charset) : std::nullopt;
}

// Standard output's kind, its terminal reading the charset.
inline OutputKind standardOutputKind(Charset charset) {
  const bool terminal = standardOutputIsTerminal();
  return {terminal, charset, writeStandardOutputUnchanged, terminal};
}
