#pragma once

#include <span>
#include <string>
#include <string_view>

enum class ExportForm { journal, csv, beancount };

struct ExportOptions {
  ExportForm form = ExportForm::journal;
  std::string commodity;  // as given; empty for none
  bool help = false;
};

struct ExportOptionsRead {
  ExportOptions options;
  std::string error;  // one line without its line end; empty when the options read
};

// Reads the arguments after "export".
ExportOptionsRead readExportOptions(std::span<const std::string_view> arguments);

// The commodity as the journal writes it after each amount: in double quotes
// unless it is letters only.
std::string journalCommodity(std::string_view code);

extern const std::string_view exportUsage;
