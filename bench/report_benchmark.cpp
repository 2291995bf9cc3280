// Speed of `accounts report` and `accounts export` on generated ledgers of
// 100,000 and 1,000,000 transactions, and of the report on a ledger of as
// many distinct types as transactions: the whole command, read from the file
// to the printed grid, journal or CSV, in-process, so the two compare side by
// side. bench/run times the real program beside an awk sum.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

#include "export/export.h"
#include "ledger/data_files.h"
#include "ledger_generator.h"
#include "report/report.h"

namespace {

// A scratch folder holding current.txt, the working folder while it lasts.
struct LedgerFolder {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("accounts-report-bench-" + std::to_string(::getpid()));
  explicit LedgerFolder(const std::string& text) {
    std::filesystem::create_directories(path);
    std::ofstream(path / "current.txt", std::ios::binary) << text;
    std::filesystem::current_path(path);
  }
  ~LedgerFolder() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(path);
  }
};

// Standard output sent nowhere, as to /dev/null: what is timed is the
// command, not a string stream's growth.
class Discarding : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

using Command = int (*)(Disk&, std::span<const std::string_view>, std::ostream&, std::ostream&, const OutputKind&);

// The ledger of state.range(0) transactions: of the usual few types, or each of a type of its own.
enum class Types { few, each };

void run(benchmark::State& state, Command command, std::vector<std::string_view> arguments, Types types = Types::few) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const LedgerFolder folder(types == Types::few ? bench::generatedLedgerText(count)
                                                : bench::generatedManyTypesLedgerText(count, count));
  Disk disk = accountsDisk();
  for (auto _ : state) {
    Discarding discarding;
    std::ostream out(&discarding);
    std::ostringstream err;
    benchmark::DoNotOptimize(command(disk, arguments, out, err, OutputKind{}));
  }
  state.counters["per_txn"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReportGrid(benchmark::State& state) { run(state, runReport, {}); }
void BM_ReportCsv(benchmark::State& state) { run(state, runReport, {"--csv"}); }
void BM_ReportGridManyTypes(benchmark::State& state) { run(state, runReport, {}, Types::each); }
void BM_ReportCsvManyTypes(benchmark::State& state) { run(state, runReport, {"--csv"}, Types::each); }
void BM_ExportJournal(benchmark::State& state) { run(state, runExport, {}); }
void BM_ExportCsv(benchmark::State& state) { run(state, runExport, {"--csv"}); }
void BM_ExportBeancount(benchmark::State& state) { run(state, runExport, {"--beancount"}); }

BENCHMARK(BM_ReportGrid)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportCsv)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportGridManyTypes)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportCsvManyTypes)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportJournal)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportBeancount)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
