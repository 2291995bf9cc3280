// Speed of `accounts import` in-process: a statement of 100,000 rows read
// into a ledger of 1,000,000 transactions, shown (the preview) and committed
// (the rows appended and recorded), beside `accounts add` on the same ledger,
// the command the import is measured against. Each commit starts from fresh
// copies of the ledger and no record; the copying is not timed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

#include "console/add_command.h"
#include "console/import_command.h"
#include "files/instance_lock.h"
#include "host/host.h"
#include "ledger/data_files.h"
#include "ledger_generator.h"

namespace {

constexpr std::size_t ledgerSize = 1'000'000;

// A statement of `rows` rows of 2027, each of its own description.
std::string statementText(std::size_t rows) {
  bench::SplitMix64 random{7};
  std::string text = "Date,Description,Amount,Balance\n";
  text.reserve(rows * 48);
  char line[96];
  for (std::size_t i = 0; i < rows; ++i) {
    const auto month = 1 + static_cast<int>(i * 12 / rows);
    const auto day = static_cast<int>(random.between(1, 28));
    const auto cents = random.between(-99999, 99999);
    std::snprintf(line, sizeof line, "2027-%02d-%02d,\"Card payment %zu, shop\",%s%lld.%02lld,\n", month, day, i,
                  cents < 0 ? "-" : "", static_cast<long long>(std::llabs(cents) / 100),
                  static_cast<long long>(std::llabs(cents) % 100));
    text += line;
  }
  return text;
}

// A scratch folder holding the ledger, the statement and its rules, the
// working folder while it lasts.
struct ImportFolder {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("accounts-import-bench-" + std::to_string(::getpid()));
  std::string ledger = bench::generatedLedgerText(ledgerSize);

  explicit ImportFolder(std::size_t rows) {
    std::filesystem::create_directories(path);
    std::filesystem::current_path(path);
    std::ofstream("bank.csv", std::ios::binary) << statementText(rows);
    std::ofstream("bank.rules", std::ios::binary) << "skip 1\nfields date,description,amount,balance\n"
                                                     "account current\ntype card\nwho t\n";
    layLedger();
  }
  ~ImportFolder() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(path);
  }
  void layLedger() const {
    std::ofstream("current.txt", std::ios::binary) << ledger;
    std::filesystem::remove("accounts.imported");
  }
};

// Standard output sent nowhere, as to /dev/null.
class Discarding : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// The lock as a benchmark repeating a command in one process needs it: taken each time.
InstanceLockResult lockTaken(Disk&, const std::string&) { return {InstanceLock::taken, LockObstacle::none, {}}; }

using Changing = int (*)(Host&, std::span<const std::string_view>, std::ostream&, std::ostream&, const OutputKind&,
                         LockTaker);

void run(benchmark::State& state, Changing command, std::vector<std::string_view> arguments, bool fresh) {
  const ImportFolder folder(static_cast<std::size_t>(state.range(0)));
  Disk disk = accountsDisk();
  Host host{disk, [] { return CalendarDate{2027, 12, 31}; }};
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      folder.layLedger();
      state.ResumeTiming();
    }
    Discarding discarding;
    std::ostream out(&discarding);
    std::ostringstream err;
    if (command(host, arguments, out, err, OutputKind{}, lockTaken) != 0) state.SkipWithError(err.str().c_str());
  }
  state.counters["ledger_MB"] = static_cast<double>(folder.ledger.size()) / 1e6;
}

void BM_ImportPreview(benchmark::State& state) {
  run(state, importCommand, {"bank.csv", "--rules", "bank.rules"}, false);
}
void BM_ImportCommit(benchmark::State& state) {
  run(state, importCommand, {"bank.csv", "--rules", "bank.rules", "--commit"}, true);
}
void BM_AddCommand(benchmark::State& state) { run(state, addCommand, {"food", "t", "-12.5"}, true); }

BENCHMARK(BM_ImportPreview)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCommit)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddCommand)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
