#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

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

struct OptionsRead {
  ReportOptions options;
  std::string error;  // one line without its line end; empty when the options read
};

// Reads the arguments after "report".
OptionsRead readReportOptions(std::span<const std::string_view> arguments);

extern const std::string_view reportUsage;
