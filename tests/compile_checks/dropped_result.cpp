// Compiled, never run, by the tests CompileChecks.DroppedResultRefused and
// CompileChecks.UsedResultCompiles (tests/CMakeLists.txt) with the build's
// own warning options: with DROP_RESULT it drops a save's result, which the
// compiler must refuse; without it the same call's result is used, which
// must compile, so that the refusal is the dropped result and nothing else.

#include <string>
#include <type_traits>

#include "ledger/transaction_ledger.h"

// A result is asked done() or failed(): it has no truth of its own, not even
// an explicit one, with a value or without.
static_assert(!std::is_constructible_v<bool, ChangeResult>);
static_assert(!std::is_constructible_v<bool, FileResult<bool>>);
static_assert(!std::is_constructible_v<bool, StepResult>);
// A result whose value and failure are of one type is never made from a bare
// one: doneWith or failure says which it is.
static_assert(!std::is_constructible_v<Result<std::string, std::string>, std::string>);
static_assert(std::is_constructible_v<Result<std::string, int>, std::string>);
static_assert(std::is_constructible_v<Result<std::string, int>, int>);

bool saveEmptyLedger(Disk& disk) {
#ifdef DROP_RESULT
  saveLedger(disk, currentLedgerPath, Ledger(), {});
  return true;
#else
  return saveLedger(disk, currentLedgerPath, Ledger(), {}).done();
#endif
}
