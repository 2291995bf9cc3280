#include "files/system_message.h"

#include <cerrno>
#include <cstring>

std::string lastFailure() { return std::strerror(errno); }

std::string failedStepReason() { return std::strerror(EIO); }
