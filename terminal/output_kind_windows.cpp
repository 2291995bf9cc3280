#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <iostream>

#include "terminal/output_kind.h"

bool standardOutputIsTerminal() {
  // Only a console window has a console mode; _isatty would also say yes for
  // the NUL device and other character devices.
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

Charset terminalCharset() { return GetConsoleOutputCP() == CP_UTF8 ? Charset::utf8 : Charset::windowsCodePage; }

void writeStandardOutputUnchanged() {
  std::cout.flush();
  _setmode(_fileno(stdout), _O_BINARY);
}
