#pragma once

#include <concepts>
#include <string_view>

#include "ledger/transaction_record.h"

// Where the whole-record reading (RecordFields::transactions and the usual
// records' fast path) puts each transaction it reads. The record is read in
// the sink's own place, so that nothing is copied per record:
// - slot() gives the place for the next record; the readers fill all of it;
// - keep(amountText) takes the record just read, with its amount's text as
//   the file writes it, which lasts only during the call;
// - leave() gives the place back when what was read there is no
//   transaction: the end marker, damage, or a record the fast path passes
//   on to the general reader.
// Each slot() is followed by exactly one keep() or leave().
template <typename Sink>
concept RecordSink = requires(Sink& sink, std::string_view amountText) {
  { sink.slot() } -> std::same_as<TransactionRecord&>;
  sink.keep(amountText);
  sink.leave();
};
