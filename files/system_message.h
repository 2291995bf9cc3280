#pragma once

// The Windows system's wording for an error code, for the messages about
// files; POSIX code uses std::strerror.
#ifdef _WIN32
#include <windows.h>

#include <string>

// Without the line end and full stop the system ends it with.
std::string systemMessage(DWORD code);
#endif
