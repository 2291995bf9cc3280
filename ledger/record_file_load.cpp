/*
 * Words the advice shown after a damaged file's description, chosen by how the file ends.
 */
#include "ledger/record_file_load.h"

std::string damagedFileNote(const FileProblem& problem, std::string_view done) {
  const std::string used(done);
  switch (problem.ending) {
    case FileProblem::Ending::noClosingLine:
      return "The transactions it holds are " + used +
             ". End the program and mend it: copy it back from a backup if it was cut short, or else add the "
             "closing line as its last line.";
    case FileProblem::Ending::textAfterClosingLine:
      return "Only the transactions before the closing line are " + used +
             ". End the program and mend it: move the lines after the closing line to before it.";
    case FileProblem::Ending::fine: break;
  }
  // Reached for damage inside the records, where the ending is fine: with "counted" it gives "Only
  // the transactions before it are counted."
  return "Only the transactions before it are " + used + ".";
}
