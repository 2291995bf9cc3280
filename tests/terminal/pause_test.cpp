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
  int passes;
  int start;
  int limit;
  bool withDashes;
  std::chrono::nanoseconds length;
};

// The program's pauses, half a microsecond per write the old busy loop counted.
const PauseCase kPauses[] = {
    {"loading bar", 51, 1, 1999999, true, 1'000'024'500ns},
    {"month report", 51, 0, 1999999, false, 1'000'025'000ns},
    {"invalid selection bar", 51, 0, 2999999, true, 1'500'025'000ns},
    {"saving", 51, 1, 99999, false, 50'024'500ns},
    {"closing", 50, 1, 99999, false, 50'024'000ns},
    {"ending bar", 50, 1, 1999999, true, 1'000'024'000ns},
    {"limit below the start: one write a pass", 3, 5, 1, true, 1'500ns},
};

TEST(TimedPause, ShowsTheFirstDashWaitsOnceThenShowsTheRestOfTheBar) {
  for (const PauseCase& c : kPauses) {
    SCOPED_TRACE(c.name);
    std::istringstream in;
    std::ostringstream out("before ", std::ios::ate);
    std::vector<RecordedPause> pauses;
    Console console{in, out, false, [&](std::chrono::nanoseconds length) { pauses.push_back({length, out.str()}); }};

    timedPause(console, c.passes, c.start, c.limit, c.withDashes);

    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].length, c.length);
    EXPECT_EQ(pauses[0].shownBefore, c.withDashes ? "before -" : "before ");
    EXPECT_EQ(out.str(), "before " + std::string(c.withDashes ? static_cast<std::size_t>(c.passes) : 0, '-'));
  }
}

// Through a pipe or into a file the console has no sleeper: the same text, no wait.
TEST(TimedPause, WithoutASleeperWritesTheSameBarAndDoesNotWait) {
  std::istringstream in;
  std::ostringstream out;
  Console console{in, out};
  const auto started = std::chrono::steady_clock::now();
  timedPause(console, 51, 0, 2999999, true);
  timedPause(console, 51, 0, 1999999, false);
  waitOnScreen(console, 10s);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);   // the old loop or a sleep would take far longer
  EXPECT_EQ(out.str(), std::string(51, '-'));
}

}  // namespace
