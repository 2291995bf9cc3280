#pragma once

#include <span>
#include <string>
#include <string_view>

#include "files/step_result.h"

enum class ExportForm { journal, csv, beancount };

struct ExportOptions {
  ExportForm form = ExportForm::journal;
  std::string commodity;  // as given; empty for none
  bool help = false;
};

// The options, or why they do not read: one line without its line end.
using ExportOptionsRead = Result<std::string, ExportOptions>;

// Reads the arguments after "export".
ExportOptionsRead readExportOptions(std::span<const std::string_view> arguments);

// The commodity as the journal writes it after each amount: in double quotes
// unless it is letters only.
std::string journalCommodity(std::string_view code);

extern const std::string_view exportUsage;
