#pragma once

#include "host/host.h"
#include "terminal/console.h"

// Menu selection 3: asks for type, who-code and amount, and rewrites the
// current account with the new transaction, numbered and dated today, before
// its closing line.
void addTransaction(Console& console, Host& host);
