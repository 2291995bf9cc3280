#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/disk.h"
#include "files/file_problem.h"
#include "files/step_result.h"
#include "ledger/record_file_load.h"
#include "ledger/word.h"

inline const std::string monthlyListPath = "monthtrans.txt";

// A standing transaction, copied into the current account once a month.
struct MonthlyRecord {
  std::int32_t number = 0;  // position in the list; not used when posting
  Word<9> type;
  char who = 'A';
  float amount = 0;

  friend bool operator==(const MonthlyRecord&, const MonthlyRecord&) = default;
};

// The standing transactions in file order, without the end marker.
using MonthlyList = std::vector<MonthlyRecord>;

using MonthlyListLoad = RecordFileLoad<MonthlyList>;

inline constexpr std::string_view monthlyEndMarker = "0 none n 0  \n";

// Reads the list up to its end marker, the first entry numbered 0. A missing
// file is an empty list. Every who-code must be one character.
MonthlyListLoad loadMonthlyList(Disk& disk, const std::string& path);
MonthlyListLoad parseMonthlyList(std::string_view text, const std::string& path);

// Whether the file still reads, undamaged, as exactly the list loaded from
// it before. A screen that waited for the user checks this before it saves,
// so that a change made meanwhile is never overwritten. Fails when the file
// could not be read at all, saying why.
FileResult<bool> monthlyListStillAsLoaded(Disk& disk, const std::string& path, const MonthlyList& loaded);

std::string monthlyListText(const MonthlyList& list, const MonthlyRecord& newRecord);
// The file of exactly these entries, numbered as they are.
std::string monthlyListText(const MonthlyList& list);

// Rewrites the file atomically with the list, the new entry and the end
// marker; `what` names the change in the record of changes.
ChangeResult saveMonthlyList(Disk& disk, const std::string& path, const MonthlyList& list,
                             const MonthlyRecord& newRecord, std::string_view what = "a monthly entry added");
// Rewrites the file atomically with exactly these entries and the end marker.
ChangeResult saveMonthlyList(Disk& disk, const std::string& path, const MonthlyList& list,
                             std::string_view what = "a monthly entry stopped");
