// What this folder asks of a POSIX system, one section per concern.
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <string>
#include <string_view>
#include <unistd.h>

#include "terminal/clear_screen.h"
#include "terminal/output_kind.h"

// Clearing the console window (clear_screen.h): the standard terminal
// control sequence.

void clearConsoleWindow(Console& console) {
  // Cursor home, clear the screen, clear the scroll-back.
  console.out << "\x1b[H\x1b[2J\x1b[3J" << std::flush;
}

// What standard output is (output_kind.h).

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) != 0; }

namespace {

// A character set's name in lower case without '-' and '_': "UTF-8",
// "utf8" and "UTF_8" are all "utf8".
std::string plainName(std::string_view name) {
  std::string plain;
  for (const unsigned char c : name)
    if (c != '-' && c != '_') plain += static_cast<char>(std::tolower(c));
  return plain;
}

Charset charsetNamed(std::string_view codeset) {
  const std::string name = plainName(codeset);
  if (name == "utf8") return Charset::utf8;
  if (name == "ansix3.41968" || name == "ascii" || name == "usascii" || name.empty()) return Charset::ascii;
  return Charset::singleByte;
}

// The first of LC_ALL, LC_CTYPE and LANG that is set, as setlocale takes them.
std::string_view localeName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') return value;
  return "C";
}

// The character set a locale that is not installed names: "de_DE.ISO-8859-1"
// names ISO-8859-1, and one without a point other than C or POSIX one of
// the single-byte sets its language has always had.
Charset charsetOfName(std::string_view locale) {
  if (locale == "C" || locale == "POSIX") return Charset::ascii;
  const std::size_t point = locale.find('.');
  if (point == std::string_view::npos) return Charset::singleByte;
  const std::string_view codeset = locale.substr(point + 1, locale.find('@', point) - point - 1);
  return codeset.empty() ? Charset::singleByte : charsetNamed(codeset);
}

}  // namespace

Charset terminalCharset() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return charsetOfName(localeName());
  const Charset charset = charsetNamed(::nl_langinfo(CODESET));
  std::setlocale(LC_CTYPE, "C");
  return charset;
}

void writeStandardOutputUnchanged() {}
