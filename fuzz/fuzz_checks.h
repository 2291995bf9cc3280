#pragma once

// Shared by the fuzz targets: a failed property aborts, which libFuzzer
// reports as a finding with the input that caused it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "files/file_problem.h"
#include "host/host.h"
#include "ledger/data_files.h"
#include "ledger/record_file_load.h"
#include "ledger/today.h"
#include "ledger/token_scanner.h"
#include "terminal/console.h"

namespace fuzz {

inline void require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// An input of two texts split at a marker line: the text before it, and
// the one after it, none when the input holds no marker.
struct SplitInput {
  std::string_view first;
  std::optional<std::string_view> second;
};

inline SplitInput splitAtMarker(std::string_view input, std::string_view marker) {
  const std::size_t at = input.find(marker);
  if (at == std::string_view::npos) return {input, std::nullopt};
  return {input.substr(0, at), input.substr(at + marker.size())};
}

// The line ends of the text as the readers count them: a line feed, a
// carriage return and the two together each end one line.
inline int lineEndsIn(std::string_view text) {
  int ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i) ends += endsALine(text[i], i > 0 ? text[i - 1] : '\0');
  return ends;
}

// A damage report names the file and a line that exists in the text.
inline void requireDamageWithinText(const FileProblem& problem, std::string_view text, const std::string& path) {
  const auto lines = 1 + lineEndsIn(text);
  require(problem.path == path, "the damage report names the file read");
  require(problem.line >= 1 && problem.line <= lines, "the damage report names a line within the text");
}

// A byte-order mark put before the text changes nothing a reader finds:
// `parse` reads the marked text, and `requireSame` compares its reading with
// the text's own. A text that starts with a mark is already the marked case.
template <typename Parse, typename RequireSame>
void requireMarkChangesNothing(std::string_view text, Parse parse, RequireSame requireSame) {
  if (text.starts_with(byteOrderMark)) return;
  requireSame(parse(std::string(byteOrderMark) + std::string(text)));
}

// What both record readers promise of any text, read by `parse` as the file
// at `path`. The end marker never becomes a record. What a reader accepts
// survives a rewrite, and a line added after it is damage; what it calls
// damaged names a line of the text, and no screen rewrites it. A byte-order
// mark before the text changes no record, and damage after one is the same
// damage.
template <typename Records, typename RoundTrip, typename CallersRefuse>
void requireSoundRecordFile(std::string_view text, const std::string& path,
                            RecordFileLoad<Records> (*parse)(std::string_view, const std::string&),
                            RoundTrip requireRoundTrip, CallersRefuse requireCallersRefuse) {
  const RecordFileLoad<Records> load = parse(text, path);
  require(std::none_of(load.records.begin(), load.records.end(), [](const auto& r) { return r.number == 0; }),
          "the end marker is never a record");
  if (load.problem) {
    requireDamageWithinText(*load.problem, text, path);
    requireCallersRefuse(text);
  } else {
    requireRoundTrip(load.records);
    // Nothing after the closing line is ever passed over: a line added after
    // a whole file is damage at that line, and the records stay.
    // The space keeps a carriage return that ends the text from pairing with the line feed.
    const RecordFileLoad<Records> appended = parse(std::string(text) + " \nx\n", path);
    require(appended.problem && appended.problem->ending == FileProblem::Ending::textAfterClosingLine &&
                appended.problem->line == 2 + lineEndsIn(text),
            "a line after a whole file's closing line is damage where it starts");
    require(appended.records == load.records, "a line after the closing line changes no record before it");
  }
  requireMarkChangesNothing(
      text, [&](std::string_view marked) { return parse(marked, path); },
      [&](const RecordFileLoad<Records>& marked) {
        require(marked.records == load.records, "a byte-order mark changes no record");
        require(marked.problem.has_value() == load.problem.has_value(),
                "a byte-order mark neither makes nor hides damage");
        if (load.problem)
          require(marked.problem->line == load.problem->line && marked.problem->what == load.problem->what,
                  "damage after a byte-order mark is the same damage");
      });
}

// Rounding to six significant digits moves a normal amount by at most half a
// unit in the sixth digit, plus single-precision rounding.
inline bool closeAfterRounding(float before, float after) {
  if (std::fabs(before) < 1e-30f) return std::fabs(after - before) <= 1e-30f;
  return std::fabs(after - before) <= std::fabs(before) * 6e-6f;
}

inline CalendarDate fixedDate() { return CalendarDate{2007, 3, 5}; }

inline void writeFile(const std::string& path, std::string_view text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
}

inline std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A screen run with typed text, in memory, on a host whose today is the fixed
// date; the text it leaves unread comes back.
template <typename Screen>
std::string runScreen(Screen screen, std::string_view typed, std::string* shown = nullptr) {
  std::istringstream in{std::string(typed)};
  std::ostringstream out;
  Console console{in, out, false};
  Host host{accountsDisk(), fixedDate};
  screen(console, host);
  if (shown) *shown = out.str();
  in.clear();
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace fuzz
