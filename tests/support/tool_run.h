#pragma once

#include <cstdio>
#include <string>

// Another program run through the shell, as the judges of the export and
// the import are: its exit status as pclose gives it, and what it printed
// on standard output and standard error together. For POSIX tests only.
struct ToolRun {
  int status = -1;
  std::string out;
};

inline ToolRun runTool(const std::string& command) {
  ToolRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[65536];
  for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, read);
  run.status = pclose(pipe);
  return run;
}
