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
