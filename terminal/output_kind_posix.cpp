#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "terminal/output_kind.h"

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) != 0; }

// The character set is named by the first of LC_ALL, LC_CTYPE and LANG that is set.
bool standardOutputSpeaksUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string locale(value);
    std::transform(locale.begin(), locale.end(), locale.begin(), [](unsigned char c) { return std::tolower(c); });
    return locale.find("utf-8") != std::string::npos || locale.find("utf8") != std::string::npos;
  }
  return false;
}

void writeStandardOutputUnchanged() {}
