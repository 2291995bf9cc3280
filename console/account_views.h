#pragma once

#include "host/host.h"
#include "terminal/console.h"

// Menu selections 1 and 2: the whole ledger as a table with its total. The
// current-account view then keeps the balance between 2000 and 3000.
void viewCurrentAccount(Console& console, Host& host);
void viewSavingsAccount(Console& console, Host& host);

enum class Person { accountHolder, wife };

// Menu selections 5 and 6: the current-account transactions whose who-code
// starts with the person's letter, in either case, with their total.
void listPersonTransactions(Console& console, Host& host, Person person);
