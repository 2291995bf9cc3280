#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/step_result.h"

// A row pattern compiled into the steps of a nondeterministic automaton, as
// Ken Thompson built them: each step takes one byte from a set, or takes no
// byte and goes two ways, or tests where it stands without taking a byte, or
// is the match. row_pattern.cpp runs it. Letters are already folded here:
// every set that holds an ASCII letter holds its other case too.

enum class PatternStepKind : std::uint8_t { byte, split, test, match };

// The tests that take no byte: ^, $, \b, \< and \>.
enum class PatternTest : std::uint8_t { textStart, textEnd, wordBoundary, wordStart, wordEnd };

struct PatternStep {
  PatternStepKind kind = PatternStepKind::match;
  PatternTest test = PatternTest::textStart;  // of a test step
  int set = 0;                                // of a byte step: its set of bytes in PatternProgram::sets
  int next = -1;                              // where a byte, test or split step goes on
  int other = -1;                             // a split's second way
};

struct PatternProgram {
  std::vector<std::bitset<256>> sets;
  std::vector<PatternStep> steps;
  int start = 0;
};

// The largest count a repeat {m,n} may name, and the most steps a pattern
// may compile to, so that no pattern can take more than a little memory and
// every byte of a row costs at most that many steps.
inline constexpr int mostRepeatCount = 255;
inline constexpr int mostPatternSteps = 20000;

// Word characters for \b, \< and \>: ASCII letters, digits and the underscore.
[[nodiscard]] constexpr bool isWordByte(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '_';
}

// The steps of a POSIX extended regular expression; or why it is not one,
// in the words "the pattern "X" is not a regular expression: ..." with the
// character where the fault stands.
[[nodiscard]] Result<std::string, PatternProgram> compilePatternProgram(std::string_view pattern);
