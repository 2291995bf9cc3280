#pragma once

#include "ledger/host.h"
#include "terminal/console.h"

// Menu selection 3: asks for type, who-code and amount, and appends the
// transaction to the current account, numbered and dated today.
void addTransaction(Console& console, Host& host);
