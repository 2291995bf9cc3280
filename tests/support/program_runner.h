#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A fresh temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, std::string_view text) const;
  std::string read(const std::string& name) const;
  bool has(const std::string& name) const;
  // The names of all entries, sorted, to check that nothing else was left.
  std::string listing() const;

 private:
  std::filesystem::path path_;
};

struct ProgramRun {
  std::string output;      // everything written to standard output
  int exitStatus = -1;     // -1 unless the program exited by itself
  bool timedOut = false;
};

// Runs the built program in the folder, with the text as its whole standard
// input, and waits at most the given seconds for it to end.
ProgramRun runProgram(const std::filesystem::path& folder, std::string_view input, int timeoutSeconds = 60);

// The program under test. ACCOUNTS_TEST_PROGRAM in the environment replaces
// the built one, and ACCOUNTS_TEST_WRAPPER (such as "wine") runs it through
// another program.
std::string programPath();

// The command line that starts the program under test, wrapper first.
std::vector<std::string> programCommand();
