// What this folder asks of a POSIX system, one section per concern.
#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <langinfo.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

#include "terminal/clear_screen.h"
#include "terminal/output_kind.h"
#include "terminal/pager.h"

// Clearing the console window (clear_screen.h): the standard terminal
// control sequence.

void clearConsoleWindow(Console& console) {
  // Cursor home, clear the screen, clear the scroll-back.
  console.out << "\x1b[H\x1b[2J\x1b[3J" << std::flush;
}

// What standard output is (output_kind.h).

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) != 0; }

namespace {

// A character set's name in lower case without '-' and '_': "UTF-8",
// "utf8" and "UTF_8" are all "utf8".
std::string plainName(std::string_view name) {
  std::string plain;
  for (const unsigned char c : name)
    if (c != '-' && c != '_') plain += static_cast<char>(std::tolower(c));
  return plain;
}

Charset charsetNamed(std::string_view codeset) {
  const std::string name = plainName(codeset);
  if (name == "utf8") return Charset::utf8;
  if (name == "ansix3.41968" || name == "ascii" || name == "usascii" || name.empty()) return Charset::ascii;
  return Charset::singleByte;
}

// The first of LC_ALL, LC_CTYPE and LANG that is set, as setlocale takes them.
std::string_view localeName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') return value;
  return "C";
}

// The character set a locale that is not installed names: "de_DE.ISO-8859-1"
// names ISO-8859-1, and one without a point other than C or POSIX one of
// the single-byte sets its language has always had.
Charset charsetOfName(std::string_view locale) {
  if (locale == "C" || locale == "POSIX") return Charset::ascii;
  const std::size_t point = locale.find('.');
  if (point == std::string_view::npos) return Charset::singleByte;
  const std::string_view codeset = locale.substr(point + 1, locale.find('@', point) - point - 1);
  return codeset.empty() ? Charset::singleByte : charsetNamed(codeset);
}

}  // namespace

Charset terminalCharset() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return charsetOfName(localeName());
  const Charset charset = charsetNamed(::nl_langinfo(CODESET));
  std::setlocale(LC_CTYPE, "C");
  return charset;
}

void writeStandardOutputUnchanged() {}

// The pager (pager.h): a child process reading a pipe, started by fork and
// execvp, without a shell.

namespace {

// In the child: its standard input from the pipe, then the pager itself. A
// failed exec tells the parent through `failed`, closed on exec otherwise.
[[noreturn]] void runPager(const std::vector<std::string>& words, int input, int failed) {
  ::dup2(input, STDIN_FILENO);
  ::close(input);
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  const int error = errno;
  while (::write(failed, &error, sizeof error) < 0 && errno == EINTR) {
  }
  ::_exit(127);
}

// Whether the child told of a failed exec before its end of `failed` closed.
bool execFailed(int failed) {
  int error = 0;
  ssize_t got = 0;
  do {
    got = ::read(failed, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  return got > 0;
}

void waitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::optional<PagerProcess> startPager(const std::vector<std::string>& words) {
  int text[2];
  int failed[2];
  if (::pipe2(text, O_CLOEXEC) != 0) return std::nullopt;
  if (::pipe2(failed, O_CLOEXEC) != 0) {
    ::close(text[0]);
    ::close(text[1]);
    return std::nullopt;
  }
  // As git gives less, unless the user set LESS: the child inherits it.
  ::setenv("LESS", "FRX", 0);
  const pid_t child = ::fork();
  if (child == 0) runPager(words, text[0], failed[1]);
  ::close(text[0]);
  ::close(failed[1]);
  const bool started = child > 0 && !execFailed(failed[0]);
  ::close(failed[0]);
  if (!started) {
    ::close(text[1]);
    if (child > 0) waitFor(child);
    return std::nullopt;
  }
  // A pager that quits early closes the pipe: the writes that follow fail
  // and are dropped, instead of ending the program.
  std::signal(SIGPIPE, SIG_IGN);
  return PagerProcess{text[1], child};
}

bool writeToPager(const PagerProcess& pager, std::string_view text) {
  const int input = static_cast<int>(pager.input);
  while (!text.empty()) {
    const ssize_t written = ::write(input, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void endPager(const PagerProcess& pager) {
  ::close(static_cast<int>(pager.input));
  waitFor(static_cast<pid_t>(pager.process));
}
