/*
 * Converts with localtime_r, which fills the caller's std::tm rather than shared storage.
 */
#include "ledger/local_date_platform.h"

std::tm localTimeAt(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  return local;
}
