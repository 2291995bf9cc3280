#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <locale.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/expected_screens.h"
#include "support/hostile_words.h"
#include "support/program_runner.h"

namespace {

// The program on the other side of a pseudo-terminal, as a user sees it.
struct TerminalSession {
  pid_t child = -1;
  int terminal = -1;
  std::string seen;
  bool hung = false;
  rusage usage{};  // the program's own use of the processor, once it has ended

  TerminalSession() = default;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  ~TerminalSession() {
    if (child > 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    }
    if (terminal >= 0) ::close(terminal);
  }

  // Reads the next piece of what the program shows; false once the program
  // has closed the terminal, or if it shows nothing for a minute (a hang).
  bool readMore() {
    pollfd ready{terminal, POLLIN, 0};
    if (::poll(&ready, 1, 60000) <= 0) {
      hung = true;
      return false;
    }
    char buffer[4096];
    const ssize_t count = ::read(terminal, buffer, sizeof buffer);
    if (count <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(count));
    return true;
  }

  bool waitFor(const std::string& text) {
    while (seen.find(text) == std::string::npos)
      if (!readMore()) return false;
    return true;
  }

  bool type(std::string_view text) const {
    return ::write(terminal, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }

  // Reads the rest of the output and returns the exit status, or -1.
  int waitForEnd() {
    while (readMore()) {
    }
    if (hung) ::kill(child, SIGKILL);
    int status = 0;
    ::wait4(child, &status, 0, &usage);
    child = -1;
    return !hung && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// Starts the program on a pseudo-terminal; with a locale, LC_ALL names it.
// Each of `environment`'s "NAME=value" is set for it, and each "NAME" unset.
void startOnTerminal(TerminalSession& session, const TempFolder& folder, const std::vector<std::string>& arguments = {},
                     const char* locale = nullptr, const std::vector<std::string>& environment = {}) {
  std::vector<std::string> command = programCommand();
  command.insert(command.end(), arguments.begin(), arguments.end());
  session.child = ::forkpty(&session.terminal, nullptr, nullptr, nullptr);
  if (session.child == 0) {
    if (locale != nullptr) ::setenv("LC_ALL", locale, 1);
    for (const std::string& variable : environment) {
      const std::size_t equals = variable.find('=');
      if (equals == std::string::npos)
        ::unsetenv(variable.c_str());
      else
        ::setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
    }
    std::vector<char*> argv;
    for (auto& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (::chdir(folder.path().c_str()) == 0) ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
}

std::chrono::microseconds processorTime(const rusage& usage) {
  const auto seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec;
  const auto micro = usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
  return std::chrono::seconds(seconds) + std::chrono::microseconds(micro);
}

void writeHousehold(const TempFolder& folder) {
  folder.write("current.txt", screens::emptyLedger);
  folder.write("savings.txt", screens::emptyLedger);
  folder.write("monthtrans.txt", screens::emptyMonthlyList);
}

// On a terminal the program also clears the screen, so only the texts are
// looked for.
TEST(TerminalPrompt, TheMenuPromptIsVisibleBeforeAnyInputIsSent) {
  // A pseudo-terminal is a POSIX device; a Windows console is another matter.
  if (programIsWindows()) GTEST_SKIP();
  const TempFolder folder;
  folder.write("current.txt", screens::emptyLedger);
  folder.write("savings.txt", screens::emptyLedger);
  TerminalSession session;
  startOnTerminal(session, folder);
  ASSERT_GT(session.child, 0);

  ASSERT_TRUE(session.waitFor("Your selection is: ")) << session.seen;
  ASSERT_TRUE(session.type("7\n"));
  EXPECT_EQ(session.waitForEnd(), 1) << session.seen;
  EXPECT_NE(session.seen.find("Ending Program... "), std::string::npos) << session.seen;
}

// The pauses are there for someone reading a terminal: the message stays
// readable before the closing sequence clears it, and the program sleeps
// rather than spins meanwhile. Only bounds no slow machine can break are
// asserted; the exact lengths are checked in-process.
TEST(TerminalPauses, AnInvalidSelectionStaysReadableWhileTheProgramSleeps) {
  if (programIsWindows()) GTEST_SKIP() << "a pseudo-terminal is a POSIX device";
  using namespace std::chrono_literals;
  const TempFolder folder;
  writeHousehold(folder);
  TerminalSession session;
  const auto started = std::chrono::steady_clock::now();
  startOnTerminal(session, folder);
  ASSERT_GT(session.child, 0);
  ASSERT_TRUE(session.waitFor("Your selection is: ")) << session.seen;

  const auto typed = std::chrono::steady_clock::now();
  ASSERT_TRUE(session.type("9\n"));
  ASSERT_TRUE(session.waitFor("!!!Please enter a correct Value Next Time!!!")) << session.seen;
  const auto messageSeen = std::chrono::steady_clock::now();
  const bool closingShownWithIt = session.seen.find("Saving Your Accounts... ") != std::string::npos;
  ASSERT_TRUE(session.waitFor("Saving Your Accounts... ")) << session.seen;
  const auto closingSeen = std::chrono::steady_clock::now();
  EXPECT_EQ(session.waitForEnd(), 1) << session.seen;
  const auto ended = std::chrono::steady_clock::now();

  // The program cannot show the closing text before its pause is over.
  EXPECT_GE(closingSeen - typed, 1400ms);
  // Read promptly, the message is on the screen alone, before the wait.
  if (messageSeen - typed < 1s) {
    EXPECT_FALSE(closingShownWithIt) << session.seen;
  }
  // A busy wait would keep the processor busy for most of the session.
  EXPECT_LT(processorTime(session.usage), (ended - started) / 5);
}

// A refused start shows why, keeps it on the screen about one and a half
// seconds, and ends without the closing sequence: nothing was opened or
// saved, and the reason is the last text on the screen.
TEST(TerminalPauses, ARefusedStartEndsWithItsReasonOnTheScreen) {
  if (programIsWindows()) GTEST_SKIP() << "a pseudo-terminal is a POSIX device";
  using namespace std::chrono_literals;
  const TempFolder folder;
  writeHousehold(folder);
  RunningProgram first(folder.path(), ProgramStart{});
  ASSERT_TRUE(first.waitForOutputEnding(screens::menuAwaitingAnswer())) << first.outputSoFar();

  TerminalSession second;
  const auto started = std::chrono::steady_clock::now();
  startOnTerminal(second, folder);
  ASSERT_GT(second.child, 0);
  EXPECT_EQ(second.waitForEnd(), 1) << second.seen;
  const auto ended = std::chrono::steady_clock::now();

  const std::string reason = "The accounts are already open in another window; close it first.\r\n";
  ASSERT_TRUE(second.seen.ends_with(reason)) << second.seen;
  // Nothing but the reason after the last clearing of the screen.
  const std::size_t cleared = second.seen.rfind("\x1b[3J");
  ASSERT_NE(cleared, std::string::npos) << second.seen;
  EXPECT_EQ(second.seen.substr(cleared + 4), "\r\n" + reason);
  // About a second of loading bar, then about one and a half of the message.
  EXPECT_GE(ended - started, 2400ms);
  first.type("7\n");
  EXPECT_EQ(first.wait().exitStatus, 1);
}

// Where the first control character in what a terminal was sent stands, told
// apart without the program's own code: a byte below 0x20 other than the
// line ends, 0x7F, a C1 control or bidirectional control in UTF-8, or a byte
// 0x80-0x9F of no valid sequence; npos for none.
std::size_t firstControl(std::string_view seen) {
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(seen[i]); };
  for (std::size_t at = 0; at < seen.size();) {
    const unsigned char lead = byteAt(at);
    if (lead < 0x80) {
      if ((lead < 0x20 && lead != '\r' && lead != '\n') || lead == 0x7F) return at;
      ++at;
      continue;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    bool whole = length > 1 && at + length <= seen.size();
    char32_t c = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; whole && i < length; ++i) {
      whole = (byteAt(at + i) & 0xC0) == 0x80;
      c = (c << 6) | (byteAt(at + i) & 0x3F);
    }
    if (!whole) {
      if (lead <= 0x9F) return at;
      ++at;
      continue;
    }
    if (c <= 0x9F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) return at;
    at += length;
  }
  return std::string_view::npos;
}

std::string withoutClears(std::string seen) {
  const std::string clear = "\x1b[H\x1b[2J\x1b[3J";
  for (std::size_t at = seen.find(clear); at != std::string::npos; at = seen.find(clear, at))
    seen.erase(at, clear.size());
  return seen;
}

// Files planted to act on the terminal: every control character in them
// reaches it escaped, from the menu's screens and from the report, on
// standard output and on standard error alike; the program's own clearing
// is the only control sequence it sends.
TEST(TerminalWords, NoControlCharacterFromAFileReachesTheTerminal) {
  if (programIsWindows()) GTEST_SKIP() << "a pseudo-terminal is a POSIX device";
  // The look for controls sees each word as it stands in the files.
  for (const HostileWord& hostile : hostileWords()) EXPECT_NE(firstControl(hostile.word), std::string::npos);
  const TempFolder folder;
  std::string types;
  std::string persons;
  int number = 0;
  for (const HostileWord& hostile : hostileWords()) {
    ++number;
    types += std::to_string(number) + " 03/01/25 " + hostile.word + " t -" + std::to_string(number) + "\n";
    if (hostile.word.size() <= 3)
      for (const char* person : {"t", "w"})
        persons += std::to_string(++number) + " 03/01/25 food " + person + hostile.word + " 2500\n";
  }
  // A damaged last line, whose warning quotes the word.
  const std::string damaged = std::to_string(number + 1) + " 03/02/25 food t 5\x1b]0;own\x07\n";
  folder.write("current.txt", types + persons + damaged + screens::emptyLedger);
  folder.write("savings.txt", types + screens::emptyLedger);
  folder.write("monthtrans.txt", screens::emptyMonthlyList);

  const std::vector<std::vector<std::string>> runs = {{}, {"report"}, {"report", "--csv"}};
  for (const auto& arguments : runs) {
    SCOPED_TRACE(arguments.empty() ? "menu" : arguments.back());
    TerminalSession session;
    startOnTerminal(session, folder, arguments);
    ASSERT_GT(session.child, 0);
    if (arguments.empty()) {
      ASSERT_TRUE(session.waitFor("Your selection is: ")) << session.seen;
      // Typed controls would come back as the terminal's echo: they are
      // tried in-process.
      ASSERT_TRUE(session.type("2\n5\n6\n7\n"));
      EXPECT_EQ(session.waitForEnd(), 1) << session.seen;
      // Seen escaped in each screen.
      EXPECT_NE(session.seen.find("Savings Account: "), std::string::npos) << session.seen;
      EXPECT_NE(session.seen.find("a\\x1b[2Kb"), std::string::npos) << session.seen;
      EXPECT_NE(session.seen.find("w\\x1b[c"), std::string::npos) << session.seen;
      EXPECT_NE(session.seen.find("t\\x1b[c"), std::string::npos) << session.seen;
      EXPECT_NE(session.seen.find("the amount \"5\\x1b]0;own\\x07\""), std::string::npos) << session.seen;
    } else {
      EXPECT_EQ(session.waitForEnd(), 0) << session.seen;
      EXPECT_NE(session.seen.find("\\u202egel"), std::string::npos) << session.seen;
      EXPECT_NE(session.seen.find("the amount \"5\\x1b]0;own\\x07\""), std::string::npos) << session.seen;
    }
    const std::string seen = withoutClears(session.seen);
    const std::size_t at = firstControl(seen);
    EXPECT_EQ(at, std::string::npos) << "at " << at << ": " << seen.substr(at == std::string::npos ? 0 : at, 40);
  }
}

// The export writes every word escaped in its journal and Beancount forms,
// and its CSV shows them escaped on a terminal as the report's does; its
// refusal of a damaged file quotes the damage escaped.
TEST(TerminalWords, NoControlCharacterFromAFileReachesTheTerminalFromTheExport) {
  if (programIsWindows()) GTEST_SKIP() << "a pseudo-terminal is a POSIX device";
  const TempFolder folder;
  std::string lines;
  int number = 0;
  for (const HostileWord& hostile : hostileWords()) {
    const std::string numberText = std::to_string(++number);
    lines += numberText + " 03/01/25 " + hostile.word + " t -" + numberText + "\n";
  }
  const std::string damaged = std::to_string(number + 1) + " 03/02/25 food t 5\x1b]0;own\x07\n";
  const std::vector<std::vector<std::string>> runs = {{"export"}, {"export", "--csv"}, {"export", "--beancount"}};
  for (const bool whole : {true, false}) {
    folder.write("current.txt", lines + (whole ? "" : damaged) + screens::emptyLedger);
    folder.write("savings.txt", lines + screens::emptyLedger);
    for (const auto& arguments : runs) {
      SCOPED_TRACE(arguments.back() + (whole ? "" : " of a damaged file"));
      TerminalSession session;
      startOnTerminal(session, folder, arguments);
      ASSERT_GT(session.child, 0);
      EXPECT_EQ(session.waitForEnd(), whole ? 0 : 1) << session.seen;
      const bool damageQuoted = session.seen.find("\"5\\x1b]0;own\\x07\" is not a number") != std::string::npos;
      EXPECT_EQ(damageQuoted, !whole) << session.seen;
      const std::size_t at = firstControl(session.seen);
      EXPECT_EQ(at, std::string::npos) << "at " << at << ": "
                                       << session.seen.substr(at == std::string::npos ? 0 : at, 40);
    }
  }
}

// Why a locale the tests need cannot be used, or nothing when it can.
std::optional<std::string> localeMissing(const char* name) {
  const locale_t locale = ::newlocale(LC_CTYPE_MASK, name, nullptr);
  if (locale != nullptr) {
    ::freelocale(locale);
    return std::nullopt;
  }
  return std::string("the locale ") + name + " is not installed; make it with: localedef -i de_DE -f ISO-8859-1 " +
         name + " (Debian: the package locales; .ci/run does it)";
}

// The runs of the menu (the savings view and both listings), the report and
// the export's CSV, in order.
const std::vector<std::vector<std::string>> menuReportAndCsv = {
    {}, {"report"}, {"report", "--csv"}, {"export", "--csv"}};

// Each run on a terminal of the locale: its text with the program's clearing
// taken out; empty if one could not be run.
std::vector<std::string> seenOnTerminal(const TempFolder& folder, const char* locale,
                                        const std::vector<std::vector<std::string>>& runs = menuReportAndCsv) {
  std::vector<std::string> seen;
  for (const auto& arguments : runs) {
    TerminalSession session;
    startOnTerminal(session, folder, arguments, locale);
    if (session.child <= 0) return {};
    if (arguments.empty()) {
      if (!session.waitFor("Your selection is: ")) return {};
      if (!session.type("2\n5\n6\n7\n")) return {};
    }
    session.waitForEnd();
    seen.push_back(withoutClears(session.seen));
  }
  return seen;
}

// A Latin-1 terminal acts on every byte 0x80-0x9F (0x9B is CSI): none
// reaches it, whether it stands alone or inside a UTF-8 character such as
// "e with caron" (C4 9B), which would otherwise turn the rest of the screen
// red after "41m".
TEST(TerminalWords, NoByteFrom0x80To0x9FReachesASingleByteTerminal) {
  if (programIsWindows()) GTEST_SKIP() << "a pseudo-terminal is a POSIX device";
  const char* const latin1 = "de_DE.ISO-8859-1";
  const std::optional<std::string> missing = localeMissing(latin1);
#ifndef __linux__
  // Other systems name their locales in their own ways.
  if (missing) GTEST_SKIP() << *missing;
#endif
  ASSERT_FALSE(missing) << *missing;
  const TempFolder folder;
  std::string lines =
      "1 03/01/25 \xc4\x9b"
      "41m t -1\n2 03/01/25 \xe2\x82\xac t -2\n";
  int number = 2;
  for (const HostileWord& hostile : hostileWords()) {
    const std::string numberText = std::to_string(++number);
    lines += numberText + " 03/01/25 " + hostile.word + " w -" + numberText + "\n";
  }
  const std::string damaged = std::to_string(number + 1) + " 03/02/25 food t 5\xc4\x9b\n";
  folder.write("current.txt", lines + damaged + screens::emptyLedger);
  folder.write("savings.txt", lines + damaged + screens::emptyLedger);
  folder.write("monthtrans.txt", screens::emptyMonthlyList);

  const auto expectNoControlByte = [](const std::string& run) {
    for (std::size_t at = 0; at < run.size(); ++at) {
      const auto byte = static_cast<unsigned char>(run[at]);
      const bool control = (byte < 0x20 && byte != '\r' && byte != '\n') || (byte >= 0x7F && byte <= 0x9F);
      ASSERT_FALSE(control) << "at " << at << ": " << run.substr(at, 40);
    }
  };
  const auto expectWordsShown = [](const std::string& run) {
    EXPECT_NE(run.find("\xc4\\x9b"
                       "41m"),
              std::string::npos)
        << run;
    EXPECT_NE(run.find("\xe2\\x82\xac"), std::string::npos) << run;
  };

  const std::vector<std::string> seen = seenOnTerminal(folder, latin1);
  ASSERT_EQ(seen.size(), 4u);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    expectNoControlByte(seen[i]);
    // Each run's damage message: the export's is all it shows.
    EXPECT_NE(seen[i].find("the amount \"5\xc4\\x9b\" is not"), std::string::npos) << seen[i];
    if (i + 1 < seen.size()) expectWordsShown(seen[i]);
  }

  // The export of whole files, in each of its forms.
  folder.write("current.txt", lines + screens::emptyLedger);
  folder.write("savings.txt", lines + screens::emptyLedger);
  const std::vector<std::string> exported =
      seenOnTerminal(folder, latin1, {{"export"}, {"export", "--beancount"}, {"export", "--csv"}});
  ASSERT_EQ(exported.size(), 3u);
  for (const std::string& run : exported) {
    expectNoControlByte(run);
    expectWordsShown(run);
  }
}

// Characters that hide or reorder the text around them (Unicode's format
// characters) reach a UTF-8 terminal escaped, in the menu's screens, in a
// message and in the report: a right-to-left mark around a figure would
// otherwise make a debit of 1 read as 99.
TEST(TerminalWords, FormatCharactersReachATerminalEscaped) {
  if (programIsWindows()) GTEST_SKIP() << "a pseudo-terminal is a POSIX device";
  struct Format {
    const char* utf8;
    const char* escape;
  };
  const Format formats[] = {
      {"\xe2\x80\x8e", "\\u200e"}, {"\xe2\x80\x8f", "\\u200f"}, {"\xd8\x9c", "\\u061c"},
      {"\xe2\x80\x8b", "\\u200b"}, {"\xe2\x81\xa0", "\\u2060"}, {"\xef\xbb\xbf", "\\ufeff"},
      {"\xc2\xad", "\\u00ad"},     {"\xe2\x81\xa6", "\\u2066"}, {"\xf3\xa0\x80\x81", "\\U000e0001"},
  };
  const TempFolder folder;
  std::string lines;
  int number = 0;
  for (const Format& format : formats) {
    ++number;
    lines += std::to_string(number) + " 03/01/25 f" + format.utf8 + "d t -" + std::to_string(number) + "\n";
  }
  const std::string damaged = std::to_string(number + 1) + " 03/02/25 food t 5\xe2\x80\x8f\n";
  folder.write("current.txt", lines + damaged + screens::emptyLedger);
  folder.write("savings.txt", lines + damaged + screens::emptyLedger);
  folder.write("monthtrans.txt", screens::emptyMonthlyList);

  const std::vector<std::string> seen = seenOnTerminal(folder, "C.UTF-8");
  ASSERT_EQ(seen.size(), 4u);
  for (const std::string& run : seen) {
    EXPECT_NE(run.find("the amount \"5\\u200f\" is not"), std::string::npos) << run;
    for (const Format& format : formats) {
      SCOPED_TRACE(format.escape);
      EXPECT_EQ(run.find(format.utf8), std::string::npos) << run;
      if (&run == &seen.back()) continue;
      EXPECT_NE(run.find(std::string("f") + format.escape + "d"), std::string::npos) << run;
    }
  }
}

}  // namespace

namespace {

// A ledger far longer than a screen, and than a pipe holds at once.
void writeLongLedger(const TempFolder& folder) {
  std::string current;
  for (int number = 1; number <= 3000; ++number)
    current += std::to_string(number) + " 01/05/27 food t -" + std::to_string(number % 90) + ".5\n";
  folder.write("current.txt", current + screens::emptyLedger);
}

// `accounts list` as a pipe gets it: the table the pager must be given.
std::string listedOffATerminal(const TempFolder& folder) {
  ProgramStart start;
  start.input = "";
  start.arguments = {"list"};
  RunningProgram list(folder.path(), start);
  return list.wait().output;
}

}  // namespace

// The pager is PAGER's command, its words split as git splits them (a quoted
// path with a space, an argument of two words), started without a shell; it
// reads the table on its standard input, and LESS=FRX is set for it.
TEST(TerminalPager, AListOnATerminalGoesThroughPagerWithItsArguments) {
  if (programIsWindows()) GTEST_SKIP() << "a pseudo-terminal is a POSIX device, and Windows has no pager";
  const TempFolder folder;
  writeLongLedger(folder);
  const std::string pager = (folder.path() / "fake pager").string();
  folder.write("fake pager",
               "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > pager-words\necho \"LESS=$LESS\" >> pager-words\n"
               "cat > paged\n");
  std::filesystem::permissions(pager, std::filesystem::perms::owner_all);
  TerminalSession session;
  startOnTerminal(session, folder, {"list"}, nullptr, {"PAGER='" + pager + "' --first \"two words\"", "LESS"});
  ASSERT_GT(session.child, 0);
  EXPECT_EQ(session.waitForEnd(), 0) << session.seen;
  EXPECT_EQ(session.seen, "");
  EXPECT_EQ(folder.read("pager-words"), "[--first]\n[two words]\nLESS=FRX\n");
  const std::string paged = folder.read("paged");
  EXPECT_EQ(paged, listedOffATerminal(folder));
  EXPECT_TRUE(paged.ends_with("The total is: -134130\n")) << paged.substr(paged.size() - 100);
}

// A pager quit after its first screen, as q in less does: the rest of the
// table has nowhere to go, and that is no failure.
TEST(TerminalPager, QuittingThePagerEarlyEndsTheListWithStatusZero) {
  if (programIsWindows()) GTEST_SKIP() << "a pseudo-terminal is a POSIX device, and Windows has no pager";
  const TempFolder folder;
  writeLongLedger(folder);
  TerminalSession session;
  startOnTerminal(session, folder, {"list"}, nullptr, {"PAGER=head -n 2"});
  ASSERT_GT(session.child, 0);
  EXPECT_EQ(session.waitForEnd(), 0) << session.seen;
  EXPECT_EQ(session.seen,
            "------------------------------------------- \r\nNum  Date      Type           Who Amount    \r\n");
}

// Off a terminal nothing pages, whatever PAGER says; with PAGER empty, or
// naming no program, nothing pages on a terminal either.
TEST(TerminalPager, NoPagerOffATerminalNorWithPagerEmptyOrMissing) {
  if (programIsWindows()) GTEST_SKIP() << "a pseudo-terminal is a POSIX device, and Windows has no pager";
  const TempFolder folder;
  writeLongLedger(folder);
  folder.write("current.txt", "1 01/05/27 food t -5\n" + screens::emptyLedger);
  ::setenv("PAGER", "touch paged", 1);
  const std::string listed = listedOffATerminal(folder);
  ::unsetenv("PAGER");
  EXPECT_FALSE(folder.has("paged"));
  EXPECT_TRUE(listed.ends_with("The total is: -5\n")) << listed;
  TerminalSession session;
  startOnTerminal(session, folder, {"list"}, nullptr, {"PAGER="});
  ASSERT_GT(session.child, 0);
  EXPECT_EQ(session.waitForEnd(), 0) << session.seen;
  EXPECT_NE(session.seen.find("The total is: -5\r\n"), std::string::npos) << session.seen;
  // A pager that cannot be started: the table is written as it is.
  TerminalSession missing;
  startOnTerminal(missing, folder, {"list"}, nullptr, {"PAGER=" + (folder.path() / "no such pager").string()});
  ASSERT_GT(missing.child, 0);
  EXPECT_EQ(missing.waitForEnd(), 0) << missing.seen;
  EXPECT_NE(missing.seen.find("The total is: -5\r\n"), std::string::npos) << missing.seen;
}
