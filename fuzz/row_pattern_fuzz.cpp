// The import's row patterns on any pattern and text: the input's first line
// is the pattern, the rest the text. Nothing crashes or runs away; a refusal
// says what it refuses; an answer does not change when the states built for
// other texts are kept; and the text itself, each byte that means something
// escaped, is a pattern that finds it.
#include <string>
#include <string_view>

#include "fuzz/fuzz_checks.h"
#include "import/row_pattern.h"

namespace {

using fuzz::require;

// The text as a pattern that matches exactly its bytes.
std::string escaped(std::string_view text) {
  std::string pattern;
  for (const char c : text) {
    if (std::string_view("\\.[]()*+?{}|^$").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// States built for other texts first (the text's second half, then the
// text backwards) change no answer: a fresh compile of the pattern agrees.
void requireSteadyAnswers(std::string_view patternText, const RowPattern& pattern, std::string_view text) {
  const RowPattern copy = pattern;
  const bool half = copy.foundIn(text.substr(text.size() / 2));
  copy.foundIn(std::string(text.rbegin(), text.rend()));
  const bool found = pattern.foundIn(text);
  const auto fresh = compileRowPattern(patternText);
  require(fresh.done(), "a pattern compiles every time it is compiled");
  require(fresh.value().foundIn(text) == found, "states kept from other texts change no answer");
  require(fresh.value().foundIn(text.substr(text.size() / 2)) == half, "nor do states built for a longer text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::asText(data, size);
  const std::size_t lineEnd = input.find('\n');
  const std::string_view patternText = input.substr(0, lineEnd);
  const std::string_view text = lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
  const auto pattern = compileRowPattern(patternText);
  if (pattern.failed()) {
    require(pattern.failure().starts_with("the pattern \""), "a refusal names the pattern");
    require(pattern.failure().find("\" is not a regular expression: ") != std::string::npos,
            "a refusal says the pattern is not a regular expression");
  } else {
    requireSteadyAnswers(patternText, pattern.value(), text);
  }
  if (text.size() <= 1000) {
    const auto itself = compileRowPattern(escaped(text));
    require(itself.done(), "a text with its special bytes escaped is a pattern");
    require(itself.value().foundIn(text), "a text with its special bytes escaped finds itself");
    require(itself.value().foundIn("x" + std::string(text) + "x"), "and finds itself anywhere in a text");
  }
  return 0;
}
