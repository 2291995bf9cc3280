#pragma once

#include <string>
#include <string_view>

#include "files/shown_text.h"

// What a command that only reads says first about a change of two files, if
// one waits: the menu finishes it at its next start, so `whatMayMissIt`
// ("these figures") may not show it yet; unless its list is a link that
// leads nowhere, which the menu cannot read either. Empty when none waits.
std::string pendingChangeNote(std::string_view whatMayMissIt, Charset charset);
