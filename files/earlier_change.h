#pragma once

#include <optional>
#include <string>

#include "files/disk.h"
#include "files/file_problem.h"
#include "files/step_result.h"

// An earlier change still waiting to be completed forbids changing its
// files (completing it would undo the change) and any change of several
// files (its list would take the place of the waiting one). A waiting new
// version is never replaced, emptied or removed by a later change. A list
// whose files are all finished is removed first, and a finished file's entry
// is taken off a list that still waits, so that a later change of that file
// is never taken for the waiting one.
// `firstPath` is the change's first file (whose folder holds the list);
// `several` tells a change of several files.
ChangeResult earlierChangeInTheWay(Disk& disk, const std::string& firstPath, bool several);
