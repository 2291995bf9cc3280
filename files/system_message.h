#pragma once

#include <string>

// Why the system's last call failed, in the system's own words (errno on
// POSIX, GetLastError on Windows), for the messages about files. Take it
// right after the call that failed.
std::string lastFailure();

// The reason a table of the tests gives for a call it fails: the system's
// words for an input/output error.
std::string failedStepReason();
