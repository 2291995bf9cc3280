// What this folder asks of Windows, one section per concern.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <iostream>

#include "terminal/clear_screen.h"
#include "terminal/output_kind.h"
#include "terminal/pager.h"

// Clearing the console window (clear_screen.h): the CLS command.

void clearConsoleWindow(Console& console) {
  // Everything written so far must reach the window before CLS wipes it.
  console.out.flush();
  std::fflush(stdout);
  [[maybe_unused]] const int ignored = std::system("CLS");
}

// What standard output is (output_kind.h).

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

// The pager (pager.h): none on Windows, where a listing is written as it is.

std::optional<PagerProcess> startPager(const std::vector<std::string>&) { return std::nullopt; }

bool writeToPager(const PagerProcess&, std::string_view) { return false; }

void endPager(const PagerProcess&) {}
