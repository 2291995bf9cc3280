#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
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
  std::string errors;   // standard error (POSIX runs only)
  int exitStatus = -1;  // -1 unless the program exited by itself
  bool timedOut = false;
};

// Runs the built program in the folder, with the text as its whole standard
// input, and waits at most the given seconds for it to end.
ProgramRun runProgram(const std::filesystem::path& folder, std::string_view input, int timeoutSeconds = 60);

// A day of the local calendar on which a test starts the program, so that
// expected screens and stamps never depend on the wall clock.
struct FixedDate {
  int year = 2000;  // full year, e.g. 2027
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
};

// As runProgram, with the program's clock starting at noon, local time, on
// the date: libfaketime is preloaded into the program, which itself reads
// nothing for this. Throws, saying to install faketime, when libfaketime is
// missing.
ProgramRun runProgramOn(const FixedDate& date, const std::filesystem::path& folder, std::string_view input,
                        int timeoutSeconds = 60);

// Why the program under test cannot be started at a fixed date, for
// GTEST_SKIP, or nothing when it can. libfaketime cannot reach a Windows
// program (under Wine); a Linux program without it is a failure, not a skip.
std::optional<std::string> fixedDateUnavailable();

// The day the program runs on in tests that also run under Wine: a fixed
// day (31 January 2027) wherever libfaketime reaches the program; none under
// Wine, where it runs on the wall clock (stamps::runDay gives the day then).
std::optional<FixedDate> fixedRunDay();

#ifndef _WIN32

struct ProgramStart {
  // The whole standard input; without it, standard input is a pipe that the
  // test types into, so the program waits at its prompt until it does.
  std::optional<std::string> input;
  // The largest file, in bytes, the program may write (RLIMIT_FSIZE); a write
  // beyond it fails as on a full disk, also for root.
  long fileSizeLimit = -1;
  // The most memory, in bytes, the program may map (RLIMIT_AS): beyond it an
  // allocation fails, as on a machine without the room.
  long memoryLimit = -1;
  // Another user to run the program as (the test must run as root to use it).
  struct User {
    uid_t id;
    gid_t group;
  };
  std::optional<User> user = std::nullopt;
  // The day the program's clock starts on (see runProgramOn); none: the real clock.
  std::optional<FixedDate> date = std::nullopt;
  // A command and its options put in front of the program, such as strace
  // watching it; ACCOUNTS_TEST_WRAPPER's words, if any, come after it.
  std::vector<std::string> wrapper = {};
  // The program's command-line arguments.
  std::vector<std::string> arguments = {};
};

// Whether ProgramStart's memoryLimit works: not under AddressSanitizer,
// which maps far more address space than it uses, nor under Wine.
bool memoryLimitsWork();

// A start with standard input as a pipe, at fixedRunDay().
ProgramStart runDayStart();
// runProgram at fixedRunDay(), or on the wall clock under Wine.
ProgramRun runProgramOnRunDay(const std::filesystem::path& folder, std::string_view input, int timeoutSeconds = 60);

// A copy of the built program running in the folder, for tests that act
// while it runs: type at its prompts, start a second copy, or kill it.
class RunningProgram {
 public:
  RunningProgram(const std::filesystem::path& folder, ProgramStart start);
  ~RunningProgram();  // kills the program if it still runs
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  void type(std::string_view text) const;  // only when standard input is a pipe
  void endInput();
  std::string outputSoFar() const;
  // Waits, at most the given seconds, until the output so far ends with the
  // text, such as a prompt; false if it never does.
  bool waitForOutputEnding(std::string_view end, int timeoutSeconds = 60) const;
  void kill() const;  // SIGKILL, as a power cut or the task manager would
  // Waits for the program to end, at most the given seconds, and closes its input.
  ProgramRun wait(int timeoutSeconds = 60);

 private:
  TempFolder scratch_;
  pid_t child_ = -1;
  int input_ = -1;
};

#endif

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

// The other way round, for standard output and files the program wrote:
// every "\r\n" back to "\n" when programIsWindows(), so the expected texts
// are the same for both systems. A line feed without its carriage return is
// reported as a failure, not hidden.
std::string withoutProgramLineEnds(const std::string& text);

// The system's own reason when the folder of a file to write does not exist.
std::string missingFolderReason();
