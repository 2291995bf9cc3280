// Speed of reading a bank statement's bytes as text and that text as CSV
// records, on generated statements of 100,000 rows: a UTF-8 one with a
// quoted description in each row, and a Windows-1252 one with a character
// outside ASCII in most rows. The time per row is what the import pays before
// its rules see a row.
#include <benchmark/benchmark.h>

#include <string>

#include "import/csv_records.h"
#include "import/statement_text.h"

namespace {

constexpr int statementRows = 100000;

// A statement as banks write one: a header line, then a row a line with a
// date, a description (quoted, with the separator inside, every tenth row
// over two lines), an amount and a balance.
std::string generatedStatement(char separator, std::string_view accented) {
  const std::string s(1, separator);
  std::string text = "Date" + s + "Description" + s + "Amount" + s + "Balance\r\n";
  for (int row = 0; row < statementRows; ++row) {
    const std::string day = std::to_string(10 + row % 18);
    text += day + ".0" + std::to_string(1 + row % 9) + ".2026" + s;
    text += "\"Card payment " + std::string(accented) + " shop " + std::to_string(row % 977) + s + " Berlin";
    text += row % 10 == 0 ? "\r\nref " + std::to_string(row) + "\"" : "\"";
    text += s + "-" + std::to_string(row % 300) + "," + std::to_string(10 + row % 90) + s;
    text += std::to_string(100000 - row) + ",00\r\n";
  }
  return text;
}

void readAsUtf8(benchmark::State& state, StatementEncoding encoding, std::string_view accented) {
  const std::string bytes = generatedStatement(';', accented);
  for (auto _ : state) {
    auto text = statementAsUtf8(bytes, encoding);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["ns_per_row"] =
      benchmark::Counter(statementRows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StatementUtf8(benchmark::State& state) { readAsUtf8(state, StatementEncoding::utf8, "M\xC3\xBCller"); }
void BM_StatementWindows1252(benchmark::State& state) {
  readAsUtf8(state, StatementEncoding::windows1252, "M\xFCller \x80");
}

void BM_CsvRecords(benchmark::State& state) {
  const std::string text = generatedStatement(';', "M\xC3\xBCller");
  for (auto _ : state) {
    auto records = csvRecords(text, ';');
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["ns_per_row"] =
      benchmark::Counter(statementRows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_StatementUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatementWindows1252)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvRecords)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
