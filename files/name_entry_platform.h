#pragma once

// What name_entry.cpp asks of the platform files (name_entry_posix.cpp,
// name_entry_windows.cpp).
#include <string>

enum class NameKind {
  nothing,             // no entry at all
  linkLeadingNowhere,  // a symbolic link whose target, or its folder, is not there
  other,               // anything else: a file, a folder, a link that leads somewhere
  unknown              // it could not be looked at
};

struct NameLook {
  NameKind kind = NameKind::unknown;
  std::string detail;  // where the link leads, as it is written; or why it could not be looked at
};

// Looks at the name itself, without following a link, and for a link at
// whether what it leads to is there.
NameLook lookAtName(const std::string& path);
