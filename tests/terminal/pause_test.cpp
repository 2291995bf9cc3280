#include "terminal/pause.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "support/screen_fixture.h"

namespace {

using namespace std::chrono_literals;

struct PauseCase {
  const char* name;
  Pause pause;
  std::size_t dashes;
  std::chrono::nanoseconds length;
};

// The program's pauses: half a microsecond per write the old busy loop
// counted, its first pass from the start to the limit and one a later pass.
const PauseCase kPauses[] = {
    {"loading bar", Pause::loadingBar, 51, 1'000'024'500ns},          // 51 passes from 1 to 1999999
    {"month", Pause::month, 0, 1'000'025'000ns},                      // 51 passes from 0 to 1999999
    {"wrong selection", Pause::wrongSelection, 51, 1'500'025'000ns},  // 51 passes from 0 to 2999999
    {"saving", Pause::saving, 0, 50'024'500ns},                       // 51 passes from 1 to 99999
    {"closing", Pause::closing, 0, 50'024'000ns},                     // 50 passes from 1 to 99999
    {"ending", Pause::ending, 50, 1'000'024'000ns},                   // 50 passes from 1 to 1999999
    {"refusal", Pause::refusal, 0, 1'500'000'000ns},
};

TEST(TimedPause, ShowsTheFirstDashWaitsOnceThenShowsTheRestOfTheBar) {
  for (const PauseCase& c : kPauses) {
    SCOPED_TRACE(c.name);
    std::istringstream in;
    std::ostringstream out("before ", std::ios::ate);
    std::vector<RecordedPause> pauses;
    Console console{in, out, false, [&](std::chrono::nanoseconds length) { pauses.push_back({length, out.str()}); }};

    timedPause(console, c.pause);

    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].length, c.length);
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
