#pragma once

// What the platform files of shown_text.cpp tell it (shown_text_posix.cpp,
// shown_text_windows.cpp).

// Whether a terminal is taken to read text as UTF-8 when nothing else is
// told (defaultCharset()), so that the C1 and format characters written in
// it act on the terminal and a character may take no column or two: true on
// POSIX; false on Windows, where a console's single-byte code page makes
// every byte from 0x80 up a letter of one column.
bool terminalReadsUtf8();
