/*
 * Finds out whether standard output takes UTF-8 and readies it for bytes that must not be altered.
 * Windows is asked for its console code page and switched to binary mode; elsewhere the locale
 * variables decide and no switch is needed.
 */
#include "report/output_kind.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#else
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#endif

#ifdef _WIN32

bool standardOutputSpeaksUtf8() { return GetConsoleOutputCP() == CP_UTF8; }

void writeStandardOutputUnchanged() {
  // Text already buffered goes out before the mode changes; binary mode then stops "\n" from
  // becoming "\r\n".
  std::cout.flush();
  _setmode(_fileno(stdout), _O_BINARY);
}

#else

// The character set is named by the first of LC_ALL, LC_CTYPE and LANG that is set.
bool standardOutputSpeaksUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string locale(value);
    std::transform(locale.begin(), locale.end(), locale.begin(), [](unsigned char c) { return std::tolower(c); });
    // The first variable set settles it: LC_ALL=C gives false even when LANG names UTF-8.
    return locale.find("utf-8") != std::string::npos || locale.find("utf8") != std::string::npos;
  }
  return false;
}

void writeStandardOutputUnchanged() {}

#endif
