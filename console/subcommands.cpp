/*
 * Holds the table that ties each command word to the function that runs it and its summary. The
 * reading commands take only a disk, so onDisk wraps them in the signature the table needs, which
 * passes a whole host.
 */
#include "console/subcommands.h"

#include "console/add_command.h"
#include "console/import_command.h"
#include "console/list_command.h"
#include "console/undo_command.h"
#include "export/export.h"
#include "monthly/monthly_command.h"
#include "report/report.h"

namespace {

// A command that only reads, run on the host's disk.
template <ReadingCommand command>
int onDisk(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
           const OutputKind& outKind) {
  return command(host.disk, arguments, out, err, outKind);
}

}  // namespace

std::span<const Subcommand> programSubcommands() {
  // {"name", run, "what it does"}
  static const Subcommand subcommands[] = {
      {"add", runAdd, addSummary, true},
      {"monthly", runMonthly, monthlySummary, true},
      {"undo", runUndo, undoSummary, true},
      {"import", runImport, importSummary, true},
      {"list", onDisk<runList>, listSummary},
      {"report", onDisk<runReport>, reportSummary},
      {"export", onDisk<runExport>, exportSummary},
  };
  // The table is static, so the span stays valid after the return.
  return subcommands;
}
