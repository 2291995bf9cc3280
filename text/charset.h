#pragma once

// How the terminal reads the bytes it is sent, told once at the start by the
// locale (terminal/output_kind.h) and handed down to whatever prints.
enum class Charset {
  utf8,             // a locale of UTF-8
  ascii,            // the C or POSIX locale: text is taken as UTF-8, but only ASCII is drawn
  singleByte,       // ISO-8859-*, KOI8-*, CP125x or another: one character a byte, 0x80-0x9F controls
  windowsCodePage,  // a Windows console's single-byte code page: one letter a byte
};

// The reading when nothing else is told: text as UTF-8 and drawings in ASCII
// on POSIX, a console's single-byte code page on Windows.
Charset defaultCharset();
