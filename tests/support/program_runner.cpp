#include "support/program_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "accounts-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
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

namespace {

// The command line: the wrapper's words, if any, then the program.
std::vector<std::string> commandLine() {
  std::vector<std::string> arguments;
  if (const char* wrapper = std::getenv("ACCOUNTS_TEST_WRAPPER")) {
    std::istringstream words(wrapper);
    for (std::string word; words >> word;) arguments.push_back(word);
  }
  arguments.push_back(fs::absolute(programPath()).string());
  return arguments;
}

[[noreturn]] void becomeProgram(const fs::path& folder, int in, const fs::path& outputPath, long fileSizeLimit) {
  const int out = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int null = ::open("/dev/null", O_WRONLY);
  if (in < 0 || out < 0 || null < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
  ::dup2(in, STDIN_FILENO);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(null, STDERR_FILENO);
  if (fileSizeLimit >= 0) {
    ::signal(SIGXFSZ, SIG_IGN);   // a write past the limit then fails instead of ending the process
    const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
  }
  std::vector<std::string> arguments = commandLine();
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
  ::signal(SIGPIPE, SIG_IGN);   // typing to a program that has ended must not end the test
  child_ = ::fork();
  if (child_ < 0) throw std::runtime_error("cannot start the program");
  if (child_ == 0) becomeProgram(folder, childInput, scratch_.path() / "output", start.fileSizeLimit);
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

std::string RunningProgram::outputSoFar() const { return scratch_.read("output"); }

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
  return run;
}

ProgramRun runProgram(const fs::path& folder, std::string_view input, int timeoutSeconds) {
  RunningProgram program(folder, ProgramStart{std::string(input)});
  return program.wait(timeoutSeconds);
}
