// Holds a file open without delete sharing, as an antivirus scanner or a
// backup tool can, so that it cannot be replaced: hold_file FILE HELD RELEASE
// opens FILE, then creates HELD, and keeps FILE open until RELEASE exists.
#include <windows.h>

#include "files/platform_windows.h"

int main(int argc, char** argv) {
  constexpr DWORD pollMilliseconds = 20;
  if (argc != 4) return 2;
  HANDLE file = CreateFileW(widePath(argv[1]).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  HANDLE held =
      CreateFileW(widePath(argv[2]).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(held);
  const std::wstring release = widePath(argv[3]);
  while (GetFileAttributesW(release.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(pollMilliseconds);
  CloseHandle(file);
  return 0;
}
