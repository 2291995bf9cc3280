#include "support/syscall_trace.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace syscalls {

namespace {

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::istringstream folders(path);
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

}  // namespace

std::optional<std::string> straceUnavailable() {
  if (programIsWindows()) return "strace watches Linux programs only";
  if (std::getenv("ACCOUNTS_TEST_WRAPPER") != nullptr) return "strace would watch the wrapper, not the program";
  return std::nullopt;
}

bool straceInstalled() { return onPath("strace"); }

std::vector<std::string> straceCommand(const fs::path& folder, const std::vector<std::string>& names,
                                       const fs::path& log, const std::vector<std::string>& injections,
                                       bool stacks) {
  std::vector<std::string> command = {"strace", "-f", "-qq", "-o", log.string()};
  if (stacks) command.push_back("-k");
  command.insert(command.end(), {"-P", folder.string()});
  for (const auto& name : names) command.insert(command.end(), {"-P", name, "-P", (folder / name).string()});
  for (const auto& injection : injections) command.insert(command.end(), {"-e", "inject=" + injection});
  return command;
}

std::vector<std::string> straceNamingCommand(const fs::path& log) {
  return {"strace", "-f", "-qq", "-o", log.string(), "-e", "trace=%file"};
}

std::vector<Call> callsInLog(const std::string& log) {
  static const std::regex callLine(R"(^(?:\[?(?:pid +)?\d+\]? +)?([a-z0-9_]+)\(.*)");
  const std::string program = fs::absolute(programPath()).string() + "(";
  std::vector<Call> calls;
  std::smatch match;
  for (const auto& line : lines(log)) {
    if (line.starts_with(" > ")) {
      if (!calls.empty() && line.find(program) != std::string::npos) calls.back().programFrames.push_back(line);
    } else if (std::regex_match(line, match, callLine)) {
      calls.push_back(Call{match[1], line, {}});
    }
  }
  return calls;
}

std::vector<std::string> relativeNamesInLog(const std::string& log) {
  static const std::regex quoted("\"([^\"/]+)\"");
  std::vector<std::string> names;
  for (const auto& line : lines(log)) {
    if (line.find("execve(") != std::string::npos) continue;
    for (std::sregex_iterator it(line.begin(), line.end(), quoted), end; it != end; ++it) {
      const std::string name = (*it)[1];
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  }
  return names;
}

}  // namespace syscalls
