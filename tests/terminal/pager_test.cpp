// The pager's command: PAGER's words as git splits them, less without it,
// none when it asks for none.
#include "terminal/pager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Words = std::optional<std::vector<std::string>>;

// A backslash takes the next character literally outside quotes and keeps a quote inside double
// ones, but stays itself in single quotes. Shell signs such as $( and ; are ordinary characters,
// and an unclosed quote gives no words at all.
TEST(PagerCommand, SplitsPagerAsGitSplitsACommandLine) {
  const struct {
    const char* pager;
    Words words;
  } cases[] = {
      {"less", Words{{"less"}}},
      {"  less   -R\t-S ", Words{{"less", "-R", "-S"}}},
      {"'/opt/my pager/pg' --first \"two words\"", Words{{"/opt/my pager/pg", "--first", "two words"}}},
      {"pg a\\ b \"c\\\"d\" 'e\\f'", Words{{"pg", "a b", "c\"d", "e\\f"}}},
      {"pg '' x", Words{{"pg", "", "x"}}},
      {"pg $(rm -rf ~) ;|&", Words{{"pg", "$(rm", "-rf", "~)", ";|&"}}},
      {"pg 'unclosed", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pager);
    EXPECT_EQ(commandLineWords(c.pager), c.words);
  }
}

TEST(PagerCommand, LessWithoutPagerAndNoneWhenItIsEmptyOrCat) {
  EXPECT_EQ(pagerCommand(nullptr), Words{{"less"}});
  // The extra parentheses keep the comma between the two words from splitting the macro's
  // arguments.
  EXPECT_EQ(pagerCommand("more -d"), (Words{{"more", "-d"}}));
  // Blank text and an unclosed quote count as no pager too, not as less.
  for (const char* none : {"", "cat", "   ", "pg \"unclosed"}) EXPECT_EQ(pagerCommand(none), std::nullopt) << none;
}

}  // namespace
