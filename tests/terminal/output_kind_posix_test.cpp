#include <gtest/gtest.h>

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
  bool utf8;
};

// The first of LC_ALL, LC_CTYPE and LANG that is set names the character set.
TEST(OutputKind, TheLocaleSaysWhetherTheChartUsesBlocks) {
  const LocaleCase cases[] = {
      {nullptr, nullptr, "en_GB.UTF-8", true}, {nullptr, nullptr, "de_DE.utf8", true}, {nullptr, nullptr, "C", false},
      {nullptr, nullptr, nullptr, false},      {"C", nullptr, "en_GB.UTF-8", false},   {nullptr, "C.UTF-8", "C", true},
      {"", "", "en_US.UTF-8", true},
  };
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i)
    if (const char* value = std::getenv(names[i])) saved[i] = value;
  for (const LocaleCase& c : cases) {
    const char* values[] = {c.all, c.ctype, c.lang};
    for (int i = 0; i < 3; ++i) values[i] ? ::setenv(names[i], values[i], 1) : ::unsetenv(names[i]);
    EXPECT_EQ(standardOutputSpeaksUtf8(), c.utf8) << (c.lang ? c.lang : "no LANG");
  }
  for (int i = 0; i < 3; ++i) saved[i] ? ::setenv(names[i], saved[i]->c_str(), 1) : ::unsetenv(names[i]);
}

}  // namespace
