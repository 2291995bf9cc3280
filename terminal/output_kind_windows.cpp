#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <iostream>

#include "terminal/output_kind.h"

bool standardOutputSpeaksUtf8() { return GetConsoleOutputCP() == CP_UTF8; }

void writeStandardOutputUnchanged() {
  std::cout.flush();
  _setmode(_fileno(stdout), _O_BINARY);
}
