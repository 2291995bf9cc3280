#pragma once

#include <span>

#include "console/command_line.h"

// Words on the command line that run a task of their own instead of the
// menu, one line each in the usage: `accounts add`, `accounts monthly`,
// `accounts import`, `accounts list`, `accounts report`, `accounts export`.
std::span<const Subcommand> programSubcommands();
