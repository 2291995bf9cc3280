/*
 * Builds strace command lines for the program under test and takes apart the logs they produce.
 * straceCommand watches a folder and chosen names, can inject faults, and can ask for stacks;
 * straceNamingCommand logs calls that take file names, wherever they point. On the reading side,
 * callsInLog turns log text into calls with the program's own stack frames, while
 * relativeNamesInLog gathers bare file names from the same kind of text.
 */
#include "support/syscall_trace.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace syscalls {

namespace {

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::istringstream folders(path);
  // Receives the error of a folder that cannot be examined, so that fs::exists returns false
  // instead of throwing.
  std::error_code ignored;
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && fs::exists(fs::path(folder) / program, ignored)) return true;
  return false;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

// The call's name when the line is a call ("PID name(..."), else empty.
std::string callName(const std::string& line) {
  // Skips the process number: "123 openat(AT_FDCWD" gives "openat". A line such as "123 +++ exited
  // with 0 +++" has no name character at this point and gives an empty name.
  const std::size_t at = line.find_first_not_of("0123456789 ");
  if (at == std::string::npos) return {};
  const std::size_t end = line.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_", at);
  if (end == std::string::npos || end == at || line[end] != '(') return {};
  return line.substr(at, end - at);
}

}  // namespace

std::optional<std::string> straceUnavailable() {
  if (programIsWindows()) return "strace watches Linux programs only";
  // Being set is enough, even to an empty value.
  if (std::getenv("ACCOUNTS_TEST_WRAPPER") != nullptr) return "strace would watch the wrapper, not the program";
  return std::nullopt;
}

bool straceInstalled() { return onPath("strace"); }

std::vector<std::string> straceCommand(const fs::path& folder, const std::vector<std::string>& names,
                                       const fs::path& log, const std::vector<std::string>& injections, bool stacks) {
  std::vector<std::string> command = {"strace", "-f", "-qq", "-o", log.string()};
  if (stacks) command.push_back("-k");
  command.insert(command.end(), {"-P", folder.string()});
  // Each name is given both bare and under the folder, to cover a program that uses either form.
  for (const auto& name : names) command.insert(command.end(), {"-P", name, "-P", (folder / name).string()});
  for (const auto& injection : injections) command.insert(command.end(), {"-e", "inject=" + injection});
  return command;
}

std::vector<std::string> straceNamingCommand(const fs::path& log) {
  return {"strace", "-f", "-qq", "-o", log.string(), "-e", "trace=%file"};
}

std::vector<Call> callsInLog(const std::string& log) {
  // The opening parenthesis ends the path, so a frame from a file whose longer name merely starts
  // the same does not match.
  const std::string program = fs::absolute(programPath()).string() + "(";
  std::vector<Call> calls;
  for (const auto& line : lines(log)) {
    if (line.starts_with(" > ")) {
      // A stack frame follows the call it belongs to, so it goes to the latest one; frames before
      // the first call are dropped.
      if (!calls.empty() && line.find(program) != std::string::npos) calls.back().programFrames.push_back(line);
    } else if (std::string name = callName(line); !name.empty()) {
      calls.push_back(Call{std::move(name), line, {}});
    }
  }
  return calls;
}

std::vector<std::string> quotedIn(const std::string& line) {
  std::vector<std::string> texts;
  for (std::size_t open = line.find('"'); open != std::string::npos;) {
    const std::size_t close = line.find('"', open + 1);
    // A text whose closing quote is absent is left out.
    if (close == std::string::npos) break;
    texts.push_back(line.substr(open + 1, close - open - 1));
    open = line.find('"', close + 1);
  }
  return texts;
}

std::string resultOf(const Call& call) {
  // Searches from the end because an argument may itself contain " = ". A line ending in ") = -1
  // ENOENT (No such file or directory)" gives everything from "-1" on.
  const std::size_t equals = call.line.rfind(" = ");
  return equals == std::string::npos ? std::string() : call.line.substr(equals + 3);
}

std::vector<std::string> relativeNamesInLog(const std::string& log) {
  std::vector<std::string> names;
  for (const auto& line : lines(log)) {
    // The quoted texts of an execve line include the program's arguments, which need not be file
    // names.
    if (line.find("execve(") != std::string::npos) continue;
    // Keeps names in order of first appearance, without repeats, and passes over texts that are
    // empty or contain a slash.
    for (const auto& name : quotedIn(line))
      if (!name.empty() && name.find('/') == std::string::npos &&
          std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
  }
  return names;
}

}  // namespace syscalls
