/*
 * Holds code for Windows only, where it asks the system for an error's wording in narrow text.
 */
#include "files/system_message.h"

#ifdef _WIN32

std::string systemMessage(DWORD code) {
  char buffer[256] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                      0, buffer, sizeof buffer, nullptr);
  // A failed call gives length 0, hence an empty message.
  std::string message(buffer, length);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
    message.pop_back();
  return message;
}

#endif
