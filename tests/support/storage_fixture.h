#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "files/file_problem.h"
#include "files/step_result.h"
#include "host/host.h"
#include "support/fault_seam.h"
#include "support/program_runner.h"

// A fresh folder for tests of the storage functions, which take a path: the
// files are written and read under absolute paths inside it, on the test's
// own host, whose disk's calls pass through the fixture's fault seam.
class StorageTest : public ::testing::Test {
 protected:
  FaultSeam seam;
  Host host = hostThrough(seam);
  std::string pathOf(const std::string& name) const { return (folder.path() / name).string(); }
  // A file the storage functions wrote, with the platform's line ends undone.
  std::string saved(const std::string& name) const { return withoutProgramLineEnds(folder.read(name)); }
  TempFolder folder;
};

// "PATH|LINE|WHAT", or "no problem", so that a wrong problem shows in full.
inline std::string problemText(const std::optional<FileProblem>& problem) {
  if (!problem) return "no problem";
  return problem->path + "|" + std::to_string(problem->line) + "|" + problem->what;
}
inline std::string problemText(const ChangeResult& result) { return problemText(result.asOptional()); }
