#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "files/step_result.h"

// A POSIX extended regular expression, with \b, \< and \>, matched without
// regard to ASCII case in time linear in the text's length (a compiled
// automaton, never backtracking), so that a rule stays fast on any row.
class RowPattern {
 public:
  struct Compiled;
  explicit RowPattern(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}
  // Whether the pattern matches anywhere in the text (^ and $ anchor it to
  // the text's start and end).
  bool foundIn(std::string_view text) const;

 private:
  std::shared_ptr<const Compiled> compiled_;
};

// The pattern, or why it is not one (with the place in it).
[[nodiscard]] Result<std::string, RowPattern> compileRowPattern(std::string_view pattern);
