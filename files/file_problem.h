#pragma once

#include <string>

// Why a file could not be read, trusted or written. Readers and writers
// return one instead of throwing, so every screen can show it and go on.
struct FileProblem {
  std::string path;
  int line = 0;      // the line where the damage was found; 0 when no line is to blame
  std::string what;  // e.g. the amount "12abc" is not a number
  // For a change of several files: set when the list of pending renames was
  // already on disk when the failure came, so the change counts as made and
  // is completed at the next start. Unset, nothing was changed.
  bool recorded = false;
  // Set when the name is a symbolic link that leads to nothing there: the
  // household's files may be in a folder that is not there now.
  bool leadsNowhere = false;
  // For a file of records: set when what is wrong is how the file ends, not
  // a record. It has no closing line (cut short between records, or empty),
  // or text follows its closing line; every record before was read whole.
  enum class Ending : unsigned char { fine, noClosingLine, textAfterClosingLine };
  Ending ending = Ending::fine;

  // One sentence without a full stop, naming the file, e.g.
  // current.txt is damaged at line 7: the amount "12abc" is not a number
  // Fit for a terminal: the path and the words it quotes are shown with
  // their control characters escaped (text/shown_text.h).
  std::string describe() const;
};
