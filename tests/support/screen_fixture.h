#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "ledger/data_files.h"
#include "ledger/today.h"
#include "support/fault_seam.h"
#include "support/program_runner.h"
#include "terminal/console.h"

// A pause a screen asked for, and everything it had shown when it did.
struct RecordedPause {
  std::chrono::nanoseconds length;
  std::string shownBefore;
};

// A screen run in the test process: the program's files by their relative
// names in a fresh folder that is the working folder for the test, typed
// answers from a string, the text written to a string, the pauses (and a
// reader's waits for a change under way) recorded instead of waited, and
// today fixed (31 January 2027 unless fixToday says otherwise). The program
// runs on the fixture's own host, whose disk's calls pass through the
// fixture's fault seam (support/fault_seam.h), which a test arms to make a
// step fail.
class ScreenTest : public ::testing::Test {
 public:
  static void fixToday(CalendarDate date);
  // Today's fixed date as a ledger line shows it ("MM/DD/YY") and as the
  // stamp files hold it ("MM DD YY").
  static std::string todayText();
  static std::string todayStamp();

 protected:
  void SetUp() override;
  void TearDown() override;

  // The answers the screen reads, all of them at once as a script types them.
  void type(std::string_view answers);

  // The whole program as main runs it, on the typed input: the start, the
  // menu and the closing sequence. The output is this run's alone. The lock
  // file is made as the program makes it but not held, so that another start
  // in the same folder can follow.
  ProgramRun run(std::string_view input);
  // As run, with the typed input in two parts: `between` runs once the
  // program has read all of the first part and waits for more, as someone
  // changing a file while the program waits at a prompt.
  ProgramRun runChangingBetween(std::string_view first, const std::function<void()>& between, std::string_view rest);
  // From here on the console is a terminal: it clears, so the clearing
  // sequence shows in the output where a console window would be cleared.
  void asTerminal() { console.isTerminal = true; }

  TempFolder folder;
  FaultSeam seam;
  Host host = hostThrough(seam);
  // The waits of a reader that found the files in the middle of a change,
  // recorded instead of waited: the host's disk's clock moves only by them.
  std::vector<std::chrono::milliseconds> readerWaits;
  std::istringstream in;
  std::ostringstream out;
  std::vector<RecordedPause> pauses;
  Console console{in, out, false, [this](std::chrono::nanoseconds length) { pauses.push_back({length, out.str()}); }};

 private:
  ProgramRun runAsTyped();

  std::filesystem::path previousFolder_;
  std::chrono::steady_clock::time_point readersTime_;
};

// What clearing writes to a terminal: cursor home, clear the screen, clear
// the scroll-back. Windows clears with its CLS command instead, outside the
// output stream, so tests of where the clears fall skip there.
inline const std::string clearSequence = "\x1b[H\x1b[2J\x1b[3J";
#ifdef _WIN32
#define SKIP_WITHOUT_CLEAR_SEQUENCE() GTEST_SKIP() << "Windows clears the console with CLS, outside the output"
#else
#define SKIP_WITHOUT_CLEAR_SEQUENCE() static_cast<void>(0)
#endif
