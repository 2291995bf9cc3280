#pragma once

#include <chrono>

#include "terminal/console.h"

// How long a pause lasts, given as the busy loop the pauses once were: the
// counter is set once and never reset, so the first pass counts
// limit - start + 1 writes and every later pass one. Each counted write is
// half a microsecond, so the loading bar waits about a second.
std::chrono::nanoseconds pauseLength(int passes, int start, int limit);

// Flushes the output and waits, only when the console sleeps (a terminal):
// through a pipe or into a file nothing waits.
void waitOnScreen(Console& console, std::chrono::nanoseconds length);

// A pause of pauseLength, optionally drawing a bar of one dash per pass: the
// bar shows its first dash, waits, then shows the rest at once.
void timedPause(Console& console, int passes, int start, int limit, bool withDashes);
