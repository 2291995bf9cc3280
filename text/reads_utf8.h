#pragma once

// How a terminal reads text when nothing else is told (defaultCharset() in
// shown_text.h), as the platform has it. CMake tells it by
// ACCOUNTS_TERMINAL_READS_UTF8 (1, or 0 on Windows), so the text layer needs
// no platform files for one line.

// Whether a terminal is taken to read text as UTF-8 when nothing else is
// told (defaultCharset()), so that the C1 and format characters written in
// it act on the terminal and a character may take no column or two: true on
// POSIX; false on Windows, where a console's single-byte code page makes
// every byte from 0x80 up a letter of one column.
bool terminalReadsUtf8();
