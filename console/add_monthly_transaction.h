#pragma once

#include "host/host.h"
#include "terminal/console.h"

// Menu selection 4: asks for an amount and rewrites the monthly list with a
// standing "STO" transaction with who-code "A" before its closing line.
void addMonthlyTransaction(Console& console, Host& host);
