#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "terminal/console.h"
#include "text/charset.h"

// The widest line of the program's own messages: one column short of an
// 80-column console, whose cursor would otherwise wrap onto a line of its own.
inline constexpr std::size_t messageWidth = 79;

// The program's own wording (every message that is not one of the fixed
// screen texts) broken into lines of at most messageWidth columns, as a
// terminal shows them, between words. A word longer than a line (a long
// path) stands alone on its line, never split. Line ends already in the text
// stay; any other control character, which can only have come from outside
// (a path, a word of a file), is shown escaped (text/shown_text.h) as a
// terminal of the charset reads it.
std::string wrapMessage(std::string_view text, Charset charset);
std::string wrapMessage(std::string_view text);  // by defaultCharset()

// Writes an own message, wrapped: every own message reaches the screen here,
// on a stream whose terminal reads the charset, or on the console.
void showMessage(std::ostream& out, Charset charset, std::string_view text);
void showMessage(Console& console, std::string_view text);

// A count and the noun that goes with it: "1 transaction", "2 transactions".
std::string countedText(std::int64_t count, std::string_view one, std::string_view many);

// The heart of what a command says when memory runs out: "not enough memory
// to hold " and what could not be held, such as a file.
std::string notEnoughMemoryFor(std::string_view what);
