#pragma once

#include <string>

// The lock file that keeps a second copy of the program out of a folder in
// use: two copies would each rewrite the files from their own stale reading
// and lose each other's lines.
inline const std::string instanceLockPath = "accounts.lock";

enum class InstanceLock {
  taken,           // this copy holds the lock until it ends
  heldElsewhere,   // another running copy holds it
  unavailable,     // no lock could be had (say, in a read-only folder): the copy runs unguarded
};

// Takes an exclusive lock on the lock file, without waiting. The operating
// system releases it when the process ends, however it ends, so a copy that
// was killed never keeps the next one out.
InstanceLock lockInstance(const std::string& path);
