#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "terminal/output_kind.h"

namespace {

// The locale variables as a case sets them; unset where nullptr.
struct LocaleCase {
  const char* all;
  const char* ctype;
  const char* lang;
  Charset charset;
};

// The first of LC_ALL, LC_CTYPE and LANG that is set names the locale, whose
// character set says how the terminal reads text: the installed locale's
// own, or the name's when it is not installed (en_GB, KOI8-R and the Latin-1
// name without a point are not, here). The C locale is back afterwards.
TEST(OutputKind, TheLocaleSaysHowTheTerminalReadsText) {
  const LocaleCase cases[] = {
      {nullptr, nullptr, "en_GB.UTF-8", Charset::utf8},
      {nullptr, nullptr, "de_DE.utf8", Charset::utf8},
      {nullptr, nullptr, "C", Charset::ascii},
      {nullptr, nullptr, "POSIX", Charset::ascii},
      {nullptr, nullptr, nullptr, Charset::ascii},
      {"C", nullptr, "en_GB.UTF-8", Charset::ascii},
      {nullptr, "C.UTF-8", "C", Charset::utf8},
      {"", "", "en_US.UTF-8", Charset::utf8},
      {nullptr, nullptr, "de_DE.ISO-8859-1", Charset::singleByte},
      {nullptr, "de_DE.ISO-8859-1", "C.UTF-8", Charset::singleByte},
      {"de_DE.ISO-8859-1", nullptr, "C.UTF-8", Charset::singleByte},
      {nullptr, nullptr, "ru_RU.KOI8-R", Charset::singleByte},
      {nullptr, nullptr, "de_DE@euro", Charset::singleByte},
      {nullptr, nullptr, "sr_RS.UTF-8@latin", Charset::utf8},
  };
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i)
    if (const char* value = std::getenv(names[i])) saved[i] = value;
  for (const LocaleCase& c : cases) {
    const char* values[] = {c.all, c.ctype, c.lang};
    for (int i = 0; i < 3; ++i) values[i] ? ::setenv(names[i], values[i], 1) : ::unsetenv(names[i]);
    SCOPED_TRACE(std::string(c.all ? c.all : "-") + " " + (c.ctype ? c.ctype : "-") + " " + (c.lang ? c.lang : "-"));
    EXPECT_EQ(terminalCharset(), c.charset);
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
  }
  for (int i = 0; i < 3; ++i) saved[i] ? ::setenv(names[i], saved[i]->c_str(), 1) : ::unsetenv(names[i]);
}

}  // namespace
