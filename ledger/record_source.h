#pragma once

#include <functional>

#include "ledger/transaction_record.h"

// Records made one at a time while a file is written: called once, it hands
// each to `add` in order, so that many never have to be held together.
using RecordSource = std::function<void(const std::function<void(const TransactionRecord&)>& add)>;
