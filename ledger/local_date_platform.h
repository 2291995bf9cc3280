#pragma once

// What each platform's file (local_date_posix.cpp, local_date_windows.cpp)
// gives local_date.cpp.
#include <ctime>

// The local time at a moment, converted in the thread-safe way, whose name
// differs on Windows.
std::tm localTimeAt(std::time_t moment);
