#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/output_kind.h"

// A pager for a long listing on a terminal, as git log has one: the output
// goes through $PAGER, or else less, with LESS=FRX unless LESS is set (so a
// listing shorter than the screen is simply shown and the pager ends).

// A command line split into its words as git splits one: spaces and tabs
// between words, 'single' and "double" quotes around words that hold them,
// a backslash outside single quotes taking the next character as it is.
// Nullopt when a quote is not closed.
std::optional<std::vector<std::string>> commandLineWords(std::string_view text);

// The pager's command, from the PAGER variable's value (or none set):
// less when unset; nothing when it is empty or "cat", which ask for none.
std::optional<std::vector<std::string>> pagerCommand(const char* pagerVariable);

// Writes what `write` writes, through the pager when the stream may page
// (OutputKind::mayPage) and one can be started; otherwise on `out`. A pager
// the user quits before the end takes the rest: that is no failure. Returns
// when the pager has ended. Nothing of what is written reaches a command
// line: the pager's words are its variable's alone, and it reads the text
// on its standard input.
void writePaged(std::ostream& out, const OutputKind& outKind, const std::function<void(std::ostream&)>& write);

// A pager process started by the platform, reading a pipe.
struct PagerProcess {
  std::intptr_t input = -1;    // the pipe's end to write to
  std::intptr_t process = -1;  // the process, to wait for
};

// Starts the program of the words (looked for on PATH) with the rest as its
// arguments, reading a pipe, without a shell; LESS=FRX in its environment
// unless LESS is set. Nullopt when it could not be started, and always on
// Windows, which has no pager.
std::optional<PagerProcess> startPager(const std::vector<std::string>& words);
// Writes the text to the pager; false once it has quit, when nothing more
// can reach it.
bool writeToPager(const PagerProcess& pager, std::string_view text);
// Ends the pager's input and waits until it has ended.
void endPager(const PagerProcess& pager);
