// Speed of the ledger storage on generated ledgers of 1,000, 100,000 and
// 1,000,000 transactions. The per_txn counter is the time per transaction,
// which should stay about the same from one size to the next.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "console/transaction_table.h"
#include "ledger/amount_format.h"
#include "ledger/transaction_ledger.h"
#include "ledger_generator.h"

namespace {

// A scratch folder for the ledger files, removed when the benchmark ends.
struct ScratchFolder {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("accounts-bench-" + std::to_string(::getpid()));
  ScratchFolder() { std::filesystem::create_directories(path); }
  ~ScratchFolder() { std::filesystem::remove_all(path); }
};

ScratchFolder& scratch() {
  static ScratchFolder folder;
  return folder;
}

// One generated ledger: its text, its records and a file holding it.
struct Sample {
  std::string text;
  Ledger ledger;
  std::string path;
};

const Sample& sample(std::size_t count) {
  static std::map<std::size_t, Sample> samples;
  auto found = samples.find(count);
  if (found != samples.end()) return found->second;
  Sample made;
  made.text = bench::generatedLedgerText(count);
  made.ledger = parseLedger(made.text, "generated").ledger;
  made.path = (scratch().path / ("ledger-" + std::to_string(count) + ".txt")).string();
  std::ofstream(made.path, std::ios::binary) << made.text;
  return samples.emplace(count, std::move(made)).first->second;
}

// Checks that the sample reads back whole and is written back byte for byte,
// so that every benchmark below works on a sound ledger.
bool usable(benchmark::State& state, const Sample& sample) {
  const auto count = static_cast<std::size_t>(state.range(0));
  if (sample.ledger.size() == count && ledgerText(sample.ledger, {}) == sample.text) return true;
  state.SkipWithError("the generated ledger does not read back as written");
  return false;
}

void countTransactions(benchmark::State& state) {
  const auto perIteration = static_cast<double>(state.range(0));
  state.counters["per_txn"] =
      benchmark::Counter(perIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["file_MB"] = static_cast<double>(sample(static_cast<std::size_t>(state.range(0))).text.size()) / 1e6;
}

void BM_Load(benchmark::State& state) {
  const Sample& s = sample(static_cast<std::size_t>(state.range(0)));
  if (!usable(state, s)) return;
  for (auto _ : state) benchmark::DoNotOptimize(loadLedger(s.path));
  countTransactions(state);
}

void BM_Parse(benchmark::State& state) {
  const Sample& s = sample(static_cast<std::size_t>(state.range(0)));
  if (!usable(state, s)) return;
  for (auto _ : state) benchmark::DoNotOptimize(parseLedger(s.text, s.path));
  countTransactions(state);
}

void BM_Total(benchmark::State& state) {
  const Sample& s = sample(static_cast<std::size_t>(state.range(0)));
  if (!usable(state, s)) return;
  for (auto _ : state) benchmark::DoNotOptimize(ledgerTotal(s.ledger));
  countTransactions(state);
}

void BM_LoadAndTotal(benchmark::State& state) {
  const Sample& s = sample(static_cast<std::size_t>(state.range(0)));
  if (!usable(state, s)) return;
  for (auto _ : state) benchmark::DoNotOptimize(ledgerTotal(loadLedger(s.path).ledger));
  countTransactions(state);
}

void BM_FormatAmounts(benchmark::State& state) {
  const Sample& s = sample(static_cast<std::size_t>(state.range(0)));
  if (!usable(state, s)) return;
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (const TransactionRecord& record : s.ledger) appendAmount(out, record.amount);
    benchmark::DoNotOptimize(out.data());
  }
  countTransactions(state);
}

void BM_FormatLedger(benchmark::State& state) {
  const Sample& s = sample(static_cast<std::size_t>(state.range(0)));
  if (!usable(state, s)) return;
  for (auto _ : state) benchmark::DoNotOptimize(ledgerText(s.ledger, {}));
  countTransactions(state);
}

void BM_FormatTableRows(benchmark::State& state) {
  const Sample& s = sample(static_cast<std::size_t>(state.range(0)));
  if (!usable(state, s)) return;
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (const TransactionRecord& record : s.ledger) appendTableRow(out, record);
    benchmark::DoNotOptimize(out.data());
  }
  countTransactions(state);
}

// The whole rewrite: formatting, writing the temporary file, flushing it to
// disk and renaming it over the old one.
void BM_Rewrite(benchmark::State& state) {
  const Sample& s = sample(static_cast<std::size_t>(state.range(0)));
  if (!usable(state, s)) return;
  for (auto _ : state) {
    if (saveLedger(s.path, s.ledger, {})) {
      state.SkipWithError("the ledger could not be saved");
      break;
    }
  }
  countTransactions(state);
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
  // With repetitions, the best run next to the median.
  benchmark->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_Load)->Apply(sizes);
BENCHMARK(BM_Parse)->Apply(sizes);
BENCHMARK(BM_Total)->Apply(sizes);
BENCHMARK(BM_LoadAndTotal)->Apply(sizes);
BENCHMARK(BM_FormatAmounts)->Apply(sizes);
BENCHMARK(BM_FormatLedger)->Apply(sizes);
BENCHMARK(BM_FormatTableRows)->Apply(sizes);
BENCHMARK(BM_Rewrite)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
