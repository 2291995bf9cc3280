#include "terminal/pause.h"

#include <string>

std::chrono::nanoseconds pauseLength(int passes, int start, int limit) {
  constexpr std::chrono::nanoseconds perCountedWrite{500};
  if (passes <= 0) return std::chrono::nanoseconds::zero();
  const long long firstPass = limit >= start ? static_cast<long long>(limit) - start + 1 : 1;
  return perCountedWrite * (firstPass + passes - 1);
}

void waitOnScreen(Console& console, std::chrono::nanoseconds length) {
  if (!console.sleep) return;
  console.out.flush();
  console.sleep(length);
}

void timedPause(Console& console, int passes, int start, int limit, bool withDashes) {
  if (passes <= 0) return;
  if (withDashes) console.out << '-';
  waitOnScreen(console, pauseLength(passes, start, limit));
  if (withDashes) console.out << std::string(static_cast<std::size_t>(passes - 1), '-') << std::flush;
}
