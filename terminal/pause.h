#pragma once

#include "terminal/console.h"

// The program's pauses, each named for what it holds on the screen.
enum class Pause {
  loadingBar,      // the bar under "Loading Please Wait"
  month,           // after each line of the start-up month check
  wrongSelection,  // the bar under the wrong-selection message
  saving,          // the closing sequence, after "Saving Your Accounts..."
  closing,         // after "Closing Your Accounts..."
  ending,          // the bar after "Ending Program..."
  refusal,         // why the program will not start, before it ends
};

// Waits the pause's length, only when the console sleeps (a terminal): the
// output is flushed first; through a pipe or into a file nothing waits. A
// pause with a bar shows its first dash, waits, then shows the rest at once.
void timedPause(Console& console, Pause pause);
