#pragma once

// For the Windows code only (platform_windows.cpp, the Windows tests): the
// text the system's ...W calls take and give, and the system's words.
#include <windows.h>

#include <cstddef>
#include <string>

// A path as the ...W calls take it, from the program's narrow text (the
// system's ANSI code page).
std::wstring widePath(const std::string& path);

// The program's narrow text for what a ...W call gave, the other way round.
std::string narrowText(const wchar_t* text, std::size_t length);

// The system's wording for an error code, without the line end and full stop
// the system ends it with.
std::string systemMessage(DWORD code);
