#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <chrono>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << "accounts-test-" << std::hex << random() << random();
    const fs::path candidate = fs::temp_directory_path() / name.str();
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, std::string_view text) const {
  std::ofstream file(path_ / name, std::ios::binary | std::ios::trunc);
  file << text;
}

std::string TempFolder::read(const std::string& name) const {
  std::ifstream file(path_ / name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool TempFolder::has(const std::string& name) const { return fs::exists(path_ / name); }

std::string TempFolder::listing() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string text;
  for (const auto& name : names) text += name + "\n";
  return text;
}

std::string programPath() {
  if (const char* program = std::getenv("ACCOUNTS_TEST_PROGRAM")) return program;
  return ACCOUNTS_PROGRAM;
}

// The wrapper's words, if any, then the program.
std::vector<std::string> programCommand() {
  std::vector<std::string> arguments;
  if (const char* wrapper = std::getenv("ACCOUNTS_TEST_WRAPPER")) {
    std::istringstream words(wrapper);
    for (std::string word; words >> word;) arguments.push_back(word);
  }
  arguments.push_back(fs::absolute(programPath()).string());
  return arguments;
}

bool programIsWindows() {
#ifdef _WIN32
  return true;
#else
  const char* windows = std::getenv("ACCOUNTS_TEST_WINDOWS");
  return windows != nullptr && std::string_view(windows) == "1";
#endif
}

std::string folderInTheWayReason() { return programIsWindows() ? "Access denied" : "Is a directory"; }

std::string withCrlf(std::string_view text) {
  std::string converted;
  for (char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

std::string withProgramLineEnds(std::string_view text) {
  return programIsWindows() ? withCrlf(text) : std::string(text);
}

std::string withoutProgramLineEnds(const std::string& output) {
  if (!programIsWindows()) return output;
  std::string converted;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n') continue;
    if (output[i] == '\n' && (i == 0 || output[i - 1] != '\r')) {
      ADD_FAILURE() << "the text has a line feed without a carriage return at byte " << i;
      return output;
    }
    converted += output[i];
  }
  return converted;
}

std::string missingFolderReason() { return programIsWindows() ? "Path not found" : "No such file or directory"; }

std::optional<std::string> fixedDateUnavailable() {
  if (programIsWindows()) return "a fixed date comes from libfaketime, which cannot reach a Windows program";
  return std::nullopt;
}

std::optional<FixedDate> fixedRunDay() {
  if (fixedDateUnavailable()) return std::nullopt;
  return FixedDate{2027, 1, 31};
}

namespace {

#ifdef _WIN32

std::wstring commandLine(const std::vector<std::string>& arguments) {
  std::wstring line;
  for (const auto& argument : arguments) {
    if (!line.empty()) line += L' ';
    line += L'"' + fs::path(argument).wstring() + L'"';
  }
  return line;
}

HANDLE openInheritable(const fs::path& path, DWORD access, DWORD creation) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, creation,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path.string());
  return file;
}

ProgramRun startAndWait(const std::vector<std::string>& arguments, const fs::path& folder, const fs::path& inputPath,
                        const fs::path& outputPath, int timeoutSeconds) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = openInheritable(inputPath, GENERIC_READ, OPEN_EXISTING);
  startup.hStdOutput = openInheritable(outputPath, GENERIC_WRITE, CREATE_ALWAYS);
  startup.hStdError = openInheritable(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
  std::wstring line = commandLine(arguments);
  PROCESS_INFORMATION process{};
  const bool started =
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &startup, &process) != 0;
  CloseHandle(startup.hStdInput);
  CloseHandle(startup.hStdOutput);
  CloseHandle(startup.hStdError);
  if (!started) throw std::runtime_error("cannot start the program");

  ProgramRun run;
  if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeoutSeconds) * 1000) == WAIT_TIMEOUT) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    run.timedOut = true;
  } else {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.exitStatus = static_cast<int>(code);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return run;
}

}  // namespace

ProgramRun runProgram(const fs::path& folder, std::string_view input, int timeoutSeconds) {
  // Input and output go through files outside the folder under test, so the
  // program never blocks on a pipe and the folder holds only its own files.
  const TempFolder scratch;
  scratch.write("input", input);
  ProgramRun run =
      startAndWait(programCommand(), folder, scratch.path() / "input", scratch.path() / "output", timeoutSeconds);
  run.output = withoutProgramLineEnds(scratch.read("output"));
  return run;
}

ProgramRun runProgramOn(const FixedDate&, const fs::path&, std::string_view, int) {
  throw std::runtime_error(*fixedDateUnavailable());
}

#else

using Environment = std::vector<std::pair<std::string, std::string> >;

// libfaketime as the system's package installed it, or empty when it is missing.
fs::path fakeTimeLibrary() {
  std::vector<fs::path> folders = {"/usr/lib", "/usr/local/lib", "/usr/lib64"};
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator("/usr/lib", ignored))
    if (entry.is_directory(ignored)) folders.push_back(entry.path());  // multiarch, such as x86_64-linux-gnu
  for (const auto& folder : folders) {
    const fs::path library = folder / "faketime" / "libfaketime.so.1";
    if (fs::exists(library, ignored)) return library;
  }
  return {};
}

std::string twoDigits(int value) {
  return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

// The variables that start the program's clock at noon on the date, through libfaketime.
Environment fixedClock(const FixedDate& date) {
  const fs::path library = fakeTimeLibrary();
  if (library.empty())
    throw std::runtime_error("starting the program at a fixed date needs libfaketime: install faketime");
  std::string preload = library.string();
  if (const char* before = std::getenv("LD_PRELOAD"); before != nullptr && *before != '\0')
    preload = std::string(before) + ":" + preload;
  std::string when = "@";
  when += std::to_string(date.year) + "-" + twoDigits(date.month) + "-" + twoDigits(date.day) + " 12:00:00";
  // A program built with AddressSanitizer wants its runtime loaded first;
  // libfaketime before it is harmless, so the check is turned off.
  std::string sanitizerOptions = "verify_asan_link_order=0";
  if (const char* before = std::getenv("ASAN_OPTIONS"); before != nullptr && *before != '\0')
    sanitizerOptions = std::string(before) + ":" + sanitizerOptions;
  return {{"LD_PRELOAD", preload}, {"FAKETIME", when}, {"ASAN_OPTIONS", sanitizerOptions}};
}

// Standard output and standard error go to "output" and "errors" in the scratch folder.
[[noreturn]] void becomeProgram(const fs::path& folder, int in, const fs::path& scratch, const ProgramStart& start,
                                const Environment& environment) {
  const int out = ::open((scratch / "output").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int errors = ::open((scratch / "errors").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || errors < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
  ::dup2(in, STDIN_FILENO);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(errors, STDERR_FILENO);
  if (start.fileSizeLimit >= 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of ending the process
    const rlimit limit{static_cast<rlim_t>(start.fileSizeLimit), static_cast<rlim_t>(start.fileSizeLimit)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
  }
  if (start.memoryLimit >= 0) {
    const rlimit limit{static_cast<rlim_t>(start.memoryLimit), static_cast<rlim_t>(start.memoryLimit)};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
  }
  if (start.user && (::setgroups(0, nullptr) != 0 || ::setgid(start.user->group) != 0 || ::setuid(start.user->id) != 0))
    ::_exit(127);
  for (const auto& [name, value] : environment)
    if (::setenv(name.c_str(), value.c_str(), 1) != 0) ::_exit(127);
  std::vector<std::string> arguments = start.wrapper;
  for (auto& word : programCommand()) arguments.push_back(std::move(word));
  arguments.insert(arguments.end(), start.arguments.begin(), start.arguments.end());
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace

RunningProgram::RunningProgram(const fs::path& folder, ProgramStart start) {
  // Output goes to a file outside the folder under test, so the program
  // never blocks on a pipe and the folder holds only its own files.
  const Environment environment = start.date ? fixedClock(*start.date) : Environment{};
  int childInput = -1;
  if (start.input) {
    scratch_.write("input", *start.input);
    childInput = ::open((scratch_.path() / "input").c_str(), O_RDONLY | O_CLOEXEC);
  } else {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    childInput = ends[0];
    input_ = ends[1];
  }
  ::signal(SIGPIPE, SIG_IGN);  // typing to a program that has ended must not end the test
  child_ = ::fork();
  if (child_ < 0) throw std::runtime_error("cannot start the program");
  if (child_ == 0) becomeProgram(folder, childInput, scratch_.path(), start, environment);
  ::close(childInput);
}

RunningProgram::~RunningProgram() {
  endInput();
  if (child_ > 0) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
}

void RunningProgram::type(std::string_view text) const {
  while (!text.empty()) {
    const ssize_t done = ::write(input_, text.data(), text.size());
    if (done <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(done));
  }
}

void RunningProgram::endInput() {
  if (input_ >= 0) ::close(input_);
  input_ = -1;
}

std::string RunningProgram::outputSoFar() const { return withoutProgramLineEnds(scratch_.read("output")); }

bool RunningProgram::waitForOutputEnding(std::string_view end, int timeoutSeconds) const {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (std::chrono::steady_clock::now() < giveUp) {
    if (outputSoFar().ends_with(end)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

void RunningProgram::kill() const { ::kill(child_, SIGKILL); }

ProgramRun RunningProgram::wait(int timeoutSeconds) {
  endInput();
  ProgramRun run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  while (::waitpid(child_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, &status, 0);
      run.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  child_ = -1;
  if (!run.timedOut && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  run.output = outputSoFar();
  run.errors = withoutProgramLineEnds(scratch_.read("errors"));
  // The program always greets first; silence means it never started (as when
  // Wine fails to), and its standard error, otherwise ignored, may say why.
  if (run.output.empty() && run.errors.empty() && !run.timedOut)
    std::cerr << "The program under test printed nothing; its standard error:\n" << scratch_.read("errors") << "\n";
  return run;
}

ProgramRun runProgram(const fs::path& folder, std::string_view input, int timeoutSeconds) {
  RunningProgram program(folder, ProgramStart{std::string(input)});
  return program.wait(timeoutSeconds);
}

bool memoryLimitsWork() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#else
  return !programIsWindows();
#endif
}

ProgramStart runDayStart() {
  ProgramStart start;
  start.date = fixedRunDay();
  return start;
}

ProgramRun runProgramOnRunDay(const fs::path& folder, std::string_view input, int timeoutSeconds) {
  ProgramStart start = runDayStart();
  start.input = std::string(input);
  RunningProgram program(folder, start);
  return program.wait(timeoutSeconds);
}

ProgramRun runProgramOn(const FixedDate& date, const fs::path& folder, std::string_view input, int timeoutSeconds) {
  ProgramStart start;
  start.input = std::string(input);
  start.date = date;
  RunningProgram program(folder, start);
  return program.wait(timeoutSeconds);
}

#endif
