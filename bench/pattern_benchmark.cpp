// Speed of the import's row patterns: 100,000 statement rows of 80 bytes,
// joined as a rules file's `if` block sees them, against the patterns
// rules files hold, one at a time and twenty as one rules file tries them.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "import/row_pattern.h"
#include "ledger_generator.h"

namespace {

constexpr std::size_t rowCount = 100'000;
constexpr std::size_t rowBytes = 80;

// Rows of a bank's statement as they are matched: date, payee and purpose,
// amount, balance, joined with commas and padded or cut to 80 bytes.
std::vector<std::string> statementRows() {
  constexpr std::array<std::string_view, 10> payees = {
      "REWE Markt GmbH SAGT DANKE",    "EDEKA Center Hauptstrasse", "LIDL Dienstleistung GmbH", "AMAZON EU S.A R.L.",
      "PAYPAL *EBAY DE Kaeuferschutz", "Stadtwerke Abschlag Strom", "GEHALT Dezember Firma AG", "Spotify AB Stockholm",
      "Miete Wohnung Nr 12",           "ALDI SUED SAGT DANKE"};
  bench::SplitMix64 random{38};
  std::vector<std::string> rows;
  rows.reserve(rowCount);
  for (std::size_t i = 0; i < rowCount; ++i) {
    std::string row = "2026-" + std::to_string(1 + i % 12) + "-" + std::to_string(1 + i % 28) + ",";
    row += payees[random.next() % payees.size()];
    row += " Ref " + std::to_string(random.next() % 100'000'000) + ",-" + std::to_string(random.between(1, 99'999)) +
           "." + std::to_string(random.between(10, 99)) + "," + std::to_string(random.between(100, 9'999'999));
    row.resize(rowBytes, ' ');
    rows.push_back(std::move(row));
  }
  return rows;
}

const std::vector<std::string>& rows() {
  static const std::vector<std::string> made = statementRows();
  return made;
}

constexpr std::array<std::string_view, 6> singlePatterns = {
    "REWE|EDEKA",                                              // a literal alternation
    "^\"?AMAZON",                                              // anchored, never found
    "\\bLIDL\\b",                                              // word boundaries
    "(netflix|spotify|disney)\\>",                             // case folded words
    "^[0-9]{4}-[0-9]{1,2}-[0-9]{1,2},.*,-[0-9]+\\.[0-9]{2},",  // the whole row's shape
    "(a|aa)*c",                                                // what backtracking matchers cannot do
};

RowPattern compiled(std::string_view pattern) {
  auto result = compileRowPattern(pattern);
  if (result.failed()) std::abort();
  return result.value();
}

void perRow(benchmark::State& state) {
  state.counters["per_row"] = benchmark::Counter(
      static_cast<double>(rowCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rowCount * rowBytes));
}

void BM_RowPattern(benchmark::State& state) {
  const RowPattern pattern = compiled(singlePatterns[static_cast<std::size_t>(state.range(0))]);
  state.SetLabel(std::string(singlePatterns[static_cast<std::size_t>(state.range(0))]));
  for (auto _ : state) {
    std::size_t found = 0;
    for (const std::string& row : rows()) found += pattern.foundIn(row);
    benchmark::DoNotOptimize(found);
  }
  perRow(state);
}

// A rules file of twenty `if` blocks: every pattern tried on every row.
void BM_RulesOfTwentyPatterns(benchmark::State& state) {
  constexpr std::array<std::string_view, 20> patterns = {"REWE|EDEKA|LIDL|ALDI|NETTO|PENNY",
                                                         "^\"?AMAZON",
                                                         "PAYPAL.*EBAY",
                                                         "\\bGEHALT\\b",
                                                         "Stadtwerke|Vattenfall|E\\.ON",
                                                         "Miete\\b",
                                                         "spotify|netflix",
                                                         "\\<DB\\>|Deutsche Bahn",
                                                         "tankstelle|aral|shell|esso",
                                                         "apotheke",
                                                         "versicherung|allianz|huk",
                                                         "\\bGEZ\\b|rundfunk",
                                                         "kita|schule",
                                                         "arzt|praxis",
                                                         "baumarkt|obi|hornbach",
                                                         "ikea",
                                                         "zalando|h&m|c&a",
                                                         "telekom|vodafone|o2",
                                                         "[0-9]{2}\\.[0-9]{2}\\.[0-9]{4}",
                                                         "bargeld|geldautomat"};
  std::vector<RowPattern> rules;
  for (const std::string_view pattern : patterns) rules.push_back(compiled(pattern));
  for (auto _ : state) {
    std::size_t found = 0;
    for (const std::string& row : rows())
      for (const RowPattern& rule : rules) found += rule.foundIn(row);
    benchmark::DoNotOptimize(found);
  }
  perRow(state);
}

// Compiling, and the first search that builds the states a statement needs.
void BM_CompileAndFirstStatement(benchmark::State& state) {
  for (auto _ : state) {
    const RowPattern pattern = compiled(singlePatterns[4]);
    std::size_t found = 0;
    for (const std::string& row : rows()) found += pattern.foundIn(row);
    benchmark::DoNotOptimize(found);
  }
  perRow(state);
}

BENCHMARK(BM_RowPattern)->DenseRange(0, singlePatterns.size() - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RulesOfTwentyPatterns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileAndFirstStatement)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
