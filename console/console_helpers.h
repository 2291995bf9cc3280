#pragma once

#include <ostream>
#include <string_view>

inline constexpr std::string_view tableSeparator = "------------------------------------------- \n";
inline constexpr std::string_view closingSeparator = "-------------------------------------------------- \n";
inline constexpr std::string_view welcomeSeparator = "--------------------------------------------------- \n";

// A busy pause, optionally drawing a bar of dashes. The counter is set once
// and never reset, so the first pass makes limit - start + 1 empty writes and
// every later pass exactly one: the bar shows its first dash, waits, then
// shows the rest at once.
void spinPause(std::ostream& out, int passes, int start, int limit, bool withDashes);
