#pragma once

#include <string_view>

// The lines that frame the tables, the closing messages and the welcome banner.
inline constexpr std::string_view tableSeparator = "------------------------------------------- \n";
inline constexpr std::string_view closingSeparator = "-------------------------------------------------- \n";
inline constexpr std::string_view welcomeSeparator = "--------------------------------------------------- \n";
