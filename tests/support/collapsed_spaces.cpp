/*
 * Folds spaces and line ends in one pass, dropping a leading run but leaving one space for a
 * trailing run.
 */
#include "support/collapsed_spaces.h"

std::string collapsedSpaces(const std::string& text) {
  std::string collapsed;
  for (const char c : text) {
    const bool space = c == ' ' || c == '\n';
    if (space && (collapsed.empty() || collapsed.back() == ' ')) continue;
    collapsed += space ? ' ' : c;
  }
  return collapsed;
}
