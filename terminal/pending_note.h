#pragma once

#include <string>
#include <string_view>

#include "files/one_moment.h"
#include "text/charset.h"

// Why a command that only reads printed nothing, when the files it read were
// not of one moment (files/one_moment.h), and what to do: `command` is the
// command ("accounts export"), `nothingDone` what it did not do ("nothing was
// exported"). Every text says truly who finishes a waiting change: a running
// copy in another window, or the next start. Shown for a terminal that reads
// `charset`. Empty for a whole reading.
std::string notOfOneMomentMessage(const MomentReading& reading, std::string_view command, std::string_view nothingDone,
                                  Charset charset);
