// Speed of the ledger storage on generated ledgers of 1,000, 100,000 and
// 1,000,000 transactions. The per_txn counter is the time per transaction,
// which should stay about the same from one size to the next.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "files/change_history.h"
#include "files/checksum.h"
#include "ledger/amount_format.h"
#include "ledger/data_files.h"
#include "ledger/line_pieces.h"
#include "ledger/transaction_ledger.h"
#include "ledger_generator.h"
#include "terminal/transaction_table.h"

namespace {

// A scratch folder for the ledger files, removed when the benchmark ends.
struct ScratchFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("accounts-bench-" + std::to_string(::getpid()));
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
  made.ledger = parseLedger(made.text, "generated").records;
  made.path = (scratch().path / ("ledger-" + std::to_string(count) + ".txt")).string();
  std::ofstream(made.path, std::ios::binary) << made.text;
  return samples.emplace(count, std::move(made)).first->second;
}

// Runs `body` on the sample of the benchmark's size as often as the
// benchmark asks, and reports the time per transaction. The sample must read
// back whole and be written back byte for byte first.
template <typename Body>
void measure(benchmark::State& state, Body body) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const Sample& s = sample(count);
  if (s.ledger.size() != count || ledgerText(s.ledger, {}) != s.text) {
    state.SkipWithError("the generated ledger does not read back as written");
    return;
  }
  for (auto _ : state) body(s);
  state.counters["per_txn"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["file_MB"] = static_cast<double>(s.text.size()) / 1e6;
}

void BM_Load(benchmark::State& state) {
  Disk disk = accountsDisk();
  measure(state, [&disk](const Sample& s) { benchmark::DoNotOptimize(loadLedger(disk, s.path)); });
}

void BM_Parse(benchmark::State& state) {
  measure(state, [](const Sample& s) { benchmark::DoNotOptimize(parseLedger(s.text, s.path)); });
}

// The exact total of the amounts as the rows show them.
void BM_Total(benchmark::State& state) {
  measure(state, [](const Sample& s) { benchmark::DoNotOptimize(ledgerTotal(s.ledger)); });
}

void BM_LoadAndTotal(benchmark::State& state) {
  Disk disk = accountsDisk();
  measure(state, [&disk](const Sample& s) { benchmark::DoNotOptimize(ledgerTotal(loadLedger(disk, s.path).records)); });
}

void BM_FormatAmounts(benchmark::State& state) {
  std::string out;
  measure(state, [&out](const Sample& s) {
    out.clear();
    for (const TransactionRecord& record : s.ledger) appendAmount(out, record.amount);
    benchmark::DoNotOptimize(out.data());
  });
}

void BM_FormatLedger(benchmark::State& state) {
  measure(state, [](const Sample& s) { benchmark::DoNotOptimize(ledgerText(s.ledger, {})); });
}

// The rows of the account screens.
void BM_FormatTableRows(benchmark::State& state) {
  std::string out;
  measure(state, [&out](const Sample& s) {
    out.clear();
    LinePieces rows(tableRowRoom, [&out](std::string_view piece) { out += piece; });
    for (const TransactionRecord& record : s.ledger) rows.done(writeTableRow(rows.line(), record, Charset::utf8));
    rows.flush();
    benchmark::DoNotOptimize(out.data());
  });
}

// What a view that posts a transfer formats: the rows, keeping the short
// texts of the amounts and summing them exactly, then the ledger's lines
// from them, each amount formatted once. Compare with FormatTableRows and
// FormatLedger together.
void BM_FormatRowsThenLedger(benchmark::State& state) {
  std::string rows;
  std::size_t written = 0;
  std::optional<ShownLedger> shown;
  measure(state, [&](const Sample& s) {
    rows.clear();
    if (!shown) shown.emplace(s.ledger);
    const std::span<ShortAmountText> amountTexts = shown->amountTexts();
    ExactSum total;
    for (std::size_t i = 0; i < s.ledger.size(); ++i) {
      char row[tableRowRoom];
      rows.append(row, writeTableRow(row, s.ledger[i], amountTexts[i], Charset::utf8));
      addShownAmount(total, s.ledger[i].amount);
    }
    ledgerTextPieces(*shown, {})([&written](std::string_view piece) { written += piece.size(); });
    benchmark::DoNotOptimize(rows.data());
    benchmark::DoNotOptimize(written);
    benchmark::DoNotOptimize(total.value());
  });
}

// The whole rewrite: formatting, writing the temporary file, flushing it to
// disk and renaming it over the old one.
void BM_Rewrite(benchmark::State& state) {
  bool saved = true;
  Disk disk = accountsDisk();
  measure(state, [&saved, &disk](const Sample& s) { saved = saved && saveLedger(disk, s.path, s.ledger, {}).done(); });
  if (!saved) state.SkipWithError("the ledger could not be saved");
}

// XXH64 of the whole text, as the add's check takes it of the file.
void BM_Checksum(benchmark::State& state) {
  measure(state, [](const Sample& s) { benchmark::DoNotOptimize(checksumOf(s.text)); });
}

// A folder of its own in the scratch folder, for a ledger named as the
// program's, whose changes are recorded in accounts.history beside it.
std::string householdFolder(const std::string& name) {
  const std::filesystem::path folder = scratch().path / name;
  std::filesystem::create_directories(folder);
  return folder.string();
}

// The whole of adding a transaction, less the typing: the load that keeps
// the file's checksum, the check that the file is unchanged, and the rewrite
// with the new line, recorded for undo. Each run adds to a fresh copy of the
// sample.
void BM_AddTransaction(benchmark::State& state) {
  bool added = true;
  const std::string path = (std::filesystem::path(householdFolder("adding")) / "current.txt").string();
  Disk disk = accountsDisk();
  measure(state, [&](const Sample& s) {
    state.PauseTiming();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << s.text;
    state.ResumeTiming();
    const LedgerToChange current = loadLedgerToChange(disk, path);
    const TransactionRecord record{nextTransactionNumber(current.load.records), *Word<8>::from("03/05/07"),
                                   *Word<9>::from("Groceries"), *Word<4>::from("t"), -12.34f};
    const FileResult<bool> unchanged = ledgerStillAsLoaded(disk, path, current);
    added = added && !current.load.problem && unchanged.done() && unchanged.value() &&
            saveLedger(disk, path, current.load.records, std::span(&record, 1)).done();
  });
  if (!added) state.SkipWithError("the transaction could not be added");
}

// Taking back an add, as accounts undo does once answered: the record and
// the ledger read and checked by checksum, then the ledger and the record
// rewritten as one change. Each run takes back an add to a fresh copy.
void BM_Undo(benchmark::State& state) {
  bool undone = true;
  const std::string folder = householdFolder("undoing");
  const std::string path = (std::filesystem::path(folder) / "current.txt").string();
  Disk disk = accountsDisk();
  measure(state, [&](const Sample& s) {
    state.PauseTiming();
    std::filesystem::remove(std::filesystem::path(folder) / "accounts.history");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << s.text;
    const TransactionRecord record{static_cast<std::int32_t>(s.ledger.size()) + 1, *Word<8>::from("03/05/07"),
                                   *Word<9>::from("Groceries"), *Word<4>::from("t"), -12.34f};
    undone = undone && saveLedger(disk, path, s.ledger, std::span(&record, 1)).done();
    state.ResumeTiming();
    const FileResult<UndoPlan> plan = planUndo(disk, folder);
    undone = undone && plan.done() && plan.value().change && takeBack(disk, plan.value(), folder).done();
  });
  if (!undone) state.SkipWithError("the add could not be taken back");
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
  // With repetitions, the best run next to the median.
  benchmark->ComputeStatistics("min",
                               [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_Load)->Apply(sizes);
BENCHMARK(BM_Parse)->Apply(sizes);
BENCHMARK(BM_Total)->Apply(sizes);
BENCHMARK(BM_LoadAndTotal)->Apply(sizes);
BENCHMARK(BM_FormatAmounts)->Apply(sizes);
BENCHMARK(BM_FormatLedger)->Apply(sizes);
BENCHMARK(BM_FormatTableRows)->Apply(sizes);
BENCHMARK(BM_Rewrite)->Apply(sizes);
BENCHMARK(BM_Checksum)->Apply(sizes);
BENCHMARK(BM_AddTransaction)->Apply(sizes);
BENCHMARK(BM_Undo)->Apply(sizes);
BENCHMARK(BM_FormatRowsThenLedger)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
