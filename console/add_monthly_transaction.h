#pragma once

#include "host/host.h"
#include "terminal/console.h"

// Menu selection 4: asks for an amount and appends a standing "STO"
// transaction with who-code "A" to the monthly list.
void addMonthlyTransaction(Console& console, Host& host);
