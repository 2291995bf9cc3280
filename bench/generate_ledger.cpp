// Writes a generated ledger to standard output, for the benchmark script:
//   generate_ledger COUNT [SEED [TYPES]]
// With TYPES, the ledger holds that many distinct types in turn.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ledger_generator.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: %s COUNT [SEED [TYPES]]\n", argv[0]);
    return 2;
  }
  const auto count = static_cast<std::size_t>(std::strtoull(argv[1], nullptr, 10));
  const std::uint64_t seed = argc >= 3 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const auto types = argc == 4 ? static_cast<std::size_t>(std::strtoull(argv[3], nullptr, 10)) : 0;
  const std::string text =
      types > 0 ? bench::generatedManyTypesLedgerText(count, types, seed) : bench::generatedLedgerText(count, seed);
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
