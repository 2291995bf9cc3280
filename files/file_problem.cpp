/*
 * Words a problem as one sentence, giving a line number only above 0.
 */
#include "files/file_problem.h"

#include "text/shown_text.h"

std::string FileProblem::describe() const {
  if (line > 0) return shownText(path) + " is damaged at line " + std::to_string(line) + ": " + shownText(what);
  return shownText(path) + " " + shownText(what);
}
