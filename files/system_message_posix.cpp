/*
 * Takes its wording from strerror(), copied into a string at once.
 */
#include <cerrno>
#include <cstring>

#include "files/system_message.h"

std::string lastFailure() { return std::strerror(errno); }

std::string failedStepReason() { return std::strerror(EIO); }
