#include "files/file_problem.h"

std::string FileProblem::describe() const {
  if (line > 0) return path + " is damaged at line " + std::to_string(line) + ": " + what;
  return path + " " + what;
}
