#include "terminal/pause.h"

#include <array>
#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

struct PauseShape {
  Pause pause;
  std::chrono::nanoseconds length;
  int dashes;  // the bar's length in dashes; 0 for no bar
};

// How long each pause holds the screen, and its bar.
constexpr std::array<PauseShape, 7> pauseShapes{{
    {Pause::loadingBar, 1'000'024'500ns, 51},
    {Pause::month, 1'000'025'000ns, 0},
    {Pause::wrongSelection, 1'500'025'000ns, 51},
    {Pause::saving, 50'024'500ns, 0},
    {Pause::closing, 50'024'000ns, 0},
    {Pause::ending, 1'000'024'000ns, 50},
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
