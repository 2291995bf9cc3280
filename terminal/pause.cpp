#include "terminal/pause.h"

#include <array>
#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

// The pauses were once busy loops, and keep their lengths: each counted write
// is half a microsecond. The counter was set once and never reset, so the
// first pass counted limit - start + 1 writes and every later pass one.
constexpr std::chrono::nanoseconds busyLoop(int passes, int start, int limit) {
  constexpr std::chrono::nanoseconds perCountedWrite{500};
  return perCountedWrite * ((limit - start + 1) + (passes - 1));
}

struct PauseShape {
  Pause pause;
  std::chrono::nanoseconds length;
  int dashes;  // the bar's length, one dash a pass of the loop; 0 for no bar
};

constexpr std::array<PauseShape, 7> pauseShapes{{
    {Pause::loadingBar, busyLoop(51, 1, 1'999'999), 51},
    {Pause::month, busyLoop(51, 0, 1'999'999), 0},
    {Pause::wrongSelection, busyLoop(51, 0, 2'999'999), 51},
    {Pause::saving, busyLoop(51, 1, 99'999), 0},
    {Pause::closing, busyLoop(50, 1, 99'999), 0},
    {Pause::ending, busyLoop(50, 1, 1'999'999), 50},
    // Long enough to read why the program ends at once: a console window
    // that was opened for the program closes when it ends.
    {Pause::refusal, 1500ms, 0},
}};

constexpr bool inTheEnumsOrder() {
  for (std::size_t i = 0; i < pauseShapes.size(); ++i)
    if (static_cast<std::size_t>(pauseShapes[i].pause) != i) return false;
  return pauseShapes.size() == static_cast<std::size_t>(Pause::refusal) + 1;
}
static_assert(inTheEnumsOrder(), "one row per pause, in the order of enum class Pause");

void waitOnScreen(Console& console, std::chrono::nanoseconds length) {
  if (!console.sleep) return;
  console.out.flush();
  console.sleep(length);
}

}  // namespace

void timedPause(Console& console, Pause pause) {
  const PauseShape& shape = pauseShapes[static_cast<std::size_t>(pause)];
  if (shape.dashes > 0) console.out << '-';
  waitOnScreen(console, shape.length);
  if (shape.dashes > 0) console.out << std::string(static_cast<std::size_t>(shape.dashes - 1), '-') << std::flush;
}
