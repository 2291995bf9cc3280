// Holds a file open without delete sharing, as an antivirus scanner or a
// backup tool can, so that it cannot be replaced: hold_file FILE HELD RELEASE
// opens FILE, then creates HELD, and keeps FILE open until RELEASE exists.
#include <windows.h>

int main(int argc, char** argv) {
  constexpr DWORD pollMilliseconds = 20;
  if (argc != 4) return 2;
  HANDLE file = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  HANDLE held = CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(held);
  while (GetFileAttributesA(argv[3]) == INVALID_FILE_ATTRIBUTES) Sleep(pollMilliseconds);
  CloseHandle(file);
  return 0;
}
