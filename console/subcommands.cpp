#include "console/subcommands.h"

#include "report/report.h"

std::span<const Subcommand> programSubcommands() {
  // {"name", run, "what it does"}
  static const Subcommand subcommands[] = {
      {"report", runReport, reportSummary},
  };
  return subcommands;
}
