#include "console/subcommands.h"

#include "export/export.h"
#include "report/report.h"

std::span<const Subcommand> programSubcommands() {
  // {"name", run, "what it does"}
  static const Subcommand subcommands[] = {
      {"report", runReport, reportSummary},
      {"export", runExport, exportSummary},
  };
  return subcommands;
}
