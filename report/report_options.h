#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/step_result.h"
#include "report/month_grid.h"

struct ReportOptions {
  std::string path;            // the ledger reported: current.txt or savings.txt
  std::optional<char> person;  // 't' or 'w': only that person's transactions
  std::optional<int> months;   // the N months ending with the latest
  std::optional<Month> from;
  std::optional<Month> to;
  bool csv = false;
  bool chart = false;
  bool help = false;
};

// The options, or why they do not read: one line without its line end.
using OptionsRead = Result<std::string, ReportOptions>;

// Reads the arguments after "report".
OptionsRead readReportOptions(std::span<const std::string_view> arguments);

extern const std::string_view reportUsage;
