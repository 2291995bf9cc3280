/*
 * Passes time with empty writes; the do-while makes at least one in every pass.
 */
#include "console/console_helpers.h"

void spinPause(std::ostream& out, int passes, int start, int limit, bool withDashes) {
  int counter = start;
  for (int pass = 0; pass < passes; ++pass) {
    if (withDashes) out << '-' << std::flush;
    do {
      out << "";
      ++counter;
    } while (counter <= limit);
  }
}
