/*
 * Converts text between the ANSI code page and wide characters, and puts Windows error codes into
 * words. Both failure functions go through systemMessage(), which narrows the system's wide text.
 */
#include "files/system_message_windows.h"

#include "files/system_message.h"

std::wstring widePath(const std::string& path) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
  if (path.empty()) return {};
  // This first call only measures; with the length given, no terminating null is counted.
  const int size = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), size);
  return wide;
}

std::string narrowText(const wchar_t* text, std::size_t length) {
  const int size = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), narrow.data(), size, nullptr, nullptr);
  return narrow;
}

std::string systemMessage(DWORD code) {
  wchar_t buffer[256] = {};
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                      buffer, sizeof buffer / sizeof buffer[0], nullptr);
  std::string message = narrowText(buffer, length);
  // Takes off several characters where needed: "Access is denied.\r\n" becomes "Access is denied".
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
    message.pop_back();
  return message;
}

std::string lastFailure() { return systemMessage(GetLastError()); }

std::string failedStepReason() { return systemMessage(ERROR_IO_DEVICE); }
