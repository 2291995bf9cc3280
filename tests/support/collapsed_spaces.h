#pragma once

#include <string>

// The text with every run of spaces and line ends taken as one space, so
// that a message can be found whole however it was wrapped.
std::string collapsedSpaces(const std::string& text);
