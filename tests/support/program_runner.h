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
  // Everything written to standard output. A Windows program's text-mode
  // output ends its lines with "\r\n"; those come back as "\n", so expected
  // screens are the same for both systems.
  std::string output;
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

// Whether the program under test is a Windows program: always in the Windows
// build, and in the Linux one when ACCOUNTS_TEST_WINDOWS=1 says so (for
// accounts.exe run through Wine). A Windows program ends the lines of its
// files and of its standard output with carriage return and line feed, and
// its messages about files carry the Windows system's own reasons.
bool programIsWindows();

// The system's own reason in the program's "could not be saved: " message
// when a folder has the name of the file it writes: "Is a directory" on
// POSIX; Windows only denies access ("Access denied" as Wine words it).
std::string folderInTheWayReason();

// The text with "\r\n" for every "\n", as Windows text files have it.
std::string withCrlf(std::string_view text);

// Expected file text written with "\n" line ends, turned into the bytes the
// program under test writes: "\r\n" for every "\n" when programIsWindows().
std::string withProgramLineEnds(std::string_view text);
