/*
 * Asks the source at each call, so no day is kept.
 */
#include "ledger/today.h"

std::string todayDateText(const DateSource& today) { return dateText(today()); }
