#include <cstddef>
#include <cstring>
#include <vector>

#include "files/name_entry_platform.h"
#include "files/system_message_windows.h"

namespace {

bool isNotThere(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

NameLook failed(DWORD error) { return NameLook{NameKind::unknown, systemMessage(error)}; }

// The start of a reparse point's data as the system gives it, for symbolic
// links and junctions (the driver kit's REPARSE_DATA_BUFFER, which the
// ordinary headers leave out).
struct ReparseHead {
  ULONG tag;
  USHORT dataLength;
  USHORT reserved;
  USHORT substituteOffset;
  USHORT substituteLength;
  USHORT printOffset;
  USHORT printLength;
};

// Where a symbolic link or a junction leads, as it shows it; "somewhere"
// when that cannot be read, so that the link is still reported.
std::string reparseTarget(const std::wstring& path) {
  const std::string unknown = "somewhere";
  const HANDLE link = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (link == INVALID_HANDLE_VALUE) return unknown;
  std::vector<unsigned char> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD got = 0;
  const bool read = DeviceIoControl(link, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                                    static_cast<DWORD>(data.size()), &got, nullptr);
  CloseHandle(link);
  if (!read || got < sizeof(ReparseHead)) return unknown;
  ReparseHead head{};
  std::memcpy(&head, data.data(), sizeof head);
  // A symbolic link's names follow a field of flags that a junction has not.
  std::size_t names = sizeof head;
  if (head.tag == IO_REPARSE_TAG_SYMLINK)
    names += sizeof(ULONG);
  else if (head.tag != IO_REPARSE_TAG_MOUNT_POINT)
    return unknown;
  // The name shown to users, or else the one the system uses, without its \??\ prefix.
  const bool printed = head.printLength > 0;
  const std::size_t start = names + (printed ? head.printOffset : head.substituteOffset);
  const std::size_t length = printed ? head.printLength : head.substituteLength;
  if (length == 0 || start + length > got) return unknown;
  std::wstring text(length / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), data.data() + start, text.size() * sizeof(wchar_t));
  if (!printed && text.starts_with(L"\\??\\")) text.erase(0, 4);
  return narrowText(text.data(), text.size());
}

}  // namespace

NameLook lookAtName(const std::string& path) {
  const std::wstring wide = widePath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return isNotThere(error) ? NameLook{NameKind::nothing, {}} : failed(error);
  }
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return NameLook{NameKind::other, {}};
  // Opened through the link: only what it leads to can be missing here.
  const HANDLE target = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (target != INVALID_HANDLE_VALUE) {
    CloseHandle(target);
    return NameLook{NameKind::other, {}};
  }
  const DWORD error = GetLastError();
  if (!isNotThere(error)) return failed(error);
  return NameLook{NameKind::linkLeadingNowhere, reparseTarget(wide)};
}
