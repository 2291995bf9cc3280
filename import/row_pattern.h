#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "files/step_result.h"

// A POSIX extended regular expression, with \b, \< and \>, matched without
// regard to ASCII case in time linear in the text's length (a compiled
// automaton, never backtracking), so that a rule stays fast on any row.
//
// The pattern compiles to a Thompson automaton of at most m steps (its
// repeats counted out; m is capped in import/pattern_program.h), whose
// deterministic states are built only as a text reaches them and kept for
// the next text. Each byte of a text follows one known way in constant time,
// or builds one new state by following at most m steps once, so a search of
// n bytes costs at most n times m steps and, once the states it meets are
// built, n. Nothing is ever tried twice from an earlier place: there is no
// backtracking. The states kept are dropped and built anew when they
// outgrow a few megabytes, so memory stays bounded too.
//
// Matching is byte by byte, for UTF-8 text as for any other: `.` and a
// negated bracket expression take one byte, so a character of two bytes
// takes `..`; a character of more than one byte written in the pattern, also
// inside [...], stands for its whole sequence (a negated bracket refuses
// one). Only ASCII letters are matched without regard to case; [:alpha:]
// and the other classes hold ASCII bytes only, never the locale's. Word
// characters for \b, \< and \> are ASCII letters, digits and `_`.
class RowPattern {
 public:
  struct Compiled;
  explicit RowPattern(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}
  // Whether the pattern matches anywhere in the text (^ and $ anchor it to
  // the text's start and end). Copies of a pattern may search on several
  // threads: one waits while another searches.
  bool foundIn(std::string_view text) const;

 private:
  std::shared_ptr<const Compiled> compiled_;
};

// The pattern, or why it is not one (with the place in it).
[[nodiscard]] Result<std::string, RowPattern> compileRowPattern(std::string_view pattern);
