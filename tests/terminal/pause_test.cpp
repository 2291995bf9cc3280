#include "terminal/pause.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "support/screen_fixture.h"

namespace {

using namespace std::chrono_literals;

// A pause with a bar shows its first dash, waits once, then shows the rest
// at once; a pause without one only waits. How long each pause is, and
// where the screens take it, is tested with the screens
// (tests/console/screens_in_process_test.cpp).
TEST(TimedPause, ShowsTheFirstDashWaitsOnceThenShowsTheRestOfTheBar) {
  const struct {
    const char* name;
    Pause pause;
    std::size_t dashes;
  } cases[] = {{"loading bar", Pause::loadingBar, 51}, {"ending", Pause::ending, 50}, {"saving", Pause::saving, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in;
    std::ostringstream out("before ", std::ios::ate);
    std::vector<RecordedPause> pauses;
    Console console{in, out, false, [&](std::chrono::nanoseconds length) { pauses.push_back({length, out.str()}); }};

    timedPause(console, c.pause);

    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].shownBefore, c.dashes > 0 ? "before -" : "before ");
    EXPECT_EQ(out.str(), "before " + std::string(c.dashes, '-'));
  }
}

// Through a pipe or into a file the console has no sleeper: the same text, no wait.
TEST(TimedPause, WithoutASleeperWritesTheSameBarAndDoesNotWait) {
  std::istringstream in;
  std::ostringstream out;
  Console console{in, out};
  const auto started = std::chrono::steady_clock::now();
  timedPause(console, Pause::wrongSelection);
  timedPause(console, Pause::month);
  timedPause(console, Pause::refusal);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);  // the old loop or the sleeps would take longer
  EXPECT_EQ(out.str(), std::string(51, '-'));
}

}  // namespace
