#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

// The widest line of the program's own messages: one column short of an
// 80-column console, whose cursor would otherwise wrap onto a line of its own.
inline constexpr std::size_t messageWidth = 79;

// The program's own wording (every message that is not one of the fixed
// screen texts) broken into lines of at most messageWidth characters, between
// words. A word longer than a line (a long path) stands alone on its line,
// never split. Line ends already in the text stay; nothing else changes.
std::string wrapMessage(std::string_view text);

// Writes an own message, wrapped: every own message reaches the screen here.
void showMessage(std::ostream& out, std::string_view text);

// A count and the noun that goes with it: "1 transaction", "2 transactions".
std::string countedText(std::int64_t count, std::string_view one, std::string_view many);

// How many characters a text shows: a UTF-8 sequence is one, and so is any
// byte that is not part of one (as in a file name in another encoding).
std::size_t shownWidth(std::string_view text);
