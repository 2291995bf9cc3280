#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/program_runner.h"

// Watching the real program's system calls on the household folder's files
// with strace (Linux only): which calls it makes, and failing or killing it
// at a chosen one.
namespace syscalls {

// Why strace cannot watch the program under test, for GTEST_SKIP, or nothing
// when it can: a Windows program or a wrapped one cannot be watched.
std::optional<std::string> straceUnavailable();

// Whether strace is on the PATH; on Linux a test that needs it fails without
// it (Debian: strace).
bool straceInstalled();

// One system call as strace wrote it: its name, its whole line, and the
// frames of the program under test that made it (innermost first; empty
// unless stacks were asked for).
struct Call {
  std::string name;
  std::string line;
  std::vector<std::string> programFrames;
};

// The strace command that watches only calls on the folder itself and on the
// given names in it (each relative, as the program uses them, and absolute,
// as its open descriptors read), writes them to the log, and applies each
// injection ("-e inject=..." without the "-e").
std::vector<std::string> straceCommand(const std::filesystem::path& folder, const std::vector<std::string>& names,
                                       const std::filesystem::path& log, const std::vector<std::string>& injections,
                                       bool stacks = false);

// The strace command that logs every call of the program that names a file,
// for relativeNamesInLog.
std::vector<std::string> straceNamingCommand(const std::filesystem::path& log);

// The calls of a log written by straceCommand, in order.
std::vector<Call> callsInLog(const std::string& log);

// The texts between double quotes in a line of the log, in order: the
// names a call gives, among others.
std::vector<std::string> quotedIn(const std::string& line);

// What the call returned as strace wrote it ("0", "3", "-1 EIO (...)").
std::string resultOf(const Call& call);

// The names, relative to the folder, that the calls in a log of every
// file-naming call touch ("." for the folder itself).
std::vector<std::string> relativeNamesInLog(const std::string& log);

}  // namespace syscalls
