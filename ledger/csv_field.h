#pragma once

#include <string>
#include <string_view>

// A field as RFC 4180 writes it, and never as a formula: a leading =, +, -
// or @ gets an apostrophe before it, which a spreadsheet shows as text.
std::string csvField(std::string_view field);
// The same, added to `out`.
void appendCsvField(std::string& out, std::string_view field);
