/*
 * Runs the whole program inside the test process, on string streams and in a scratch working
 * folder. SetUp enters the folder and gives the host a fixed day and a simulated clock; run and
 * runChangingBetween then supply the input and both go through runAsTyped, which starts the
 * program and collects its output. The fixed day is one variable shared by the whole process.
 */
#include "support/screen_fixture.h"

#include <fstream>

#include "console/program.h"
#include "support/date_stamps.h"
#include "support/subcommand_fixture.h"

namespace {

constexpr CalendarDate defaultToday{2027, 1, 31};
CalendarDate fixedToday = defaultToday;

CalendarDate fixedDate() { return fixedToday; }

FixedDate fixedAsFixedDate() { return FixedDate{fixedToday.year, fixedToday.month, fixedToday.day}; }

// Input in two parts, with an action between them that runs when the reader
// has used up the first and asks for more.
class TwoPartInput : public std::streambuf {
 public:
  TwoPartInput(std::string_view first, const std::function<void()>& between, std::string_view rest)
      : first_(first), rest_(rest), between_(between) {
    setg(first_.data(), first_.data(), first_.data() + first_.size());
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // With an empty second part the input simply ends here, and the action between the parts never
    // runs.
    if (betweenDone_ || rest_.empty()) return traits_type::eof();
    betweenDone_ = true;
    between_();
    setg(rest_.data(), rest_.data(), rest_.data() + rest_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string first_;
  std::string rest_;
  std::function<void()> between_;
  bool betweenDone_ = false;
};

}  // namespace

InstanceLockResult makeLockFileOnly(Disk&, const std::string& path) {
  // Append mode creates a missing file but leaves the contents of an existing one alone.
  std::ofstream(path, std::ios::binary | std::ios::app);
  InstanceLockResult taken;
  taken.state = InstanceLock::taken;
  return taken;
}

void ScreenTest::SetUp() {
  previousFolder_ = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  // Undoes a day chosen by an earlier test, which would otherwise carry over.
  fixToday(defaultToday);
  host.today = fixedDate;
  host.disk.waitBeforeRereading = [this](std::chrono::milliseconds length) {
    readerWaits.push_back(length);
    readersTime_ += length;
  };
  host.disk.readersClock = [this] { return readersTime_; };
}

// Leaves the scratch folder before the fixture's destruction removes it.
void ScreenTest::TearDown() { std::filesystem::current_path(previousFolder_); }

void ScreenTest::type(std::string_view answers) {
  in.str(std::string(answers));
  // An earlier run may have read to the end, and that state would stop all further reading.
  in.clear();
}

void ScreenTest::fixToday(CalendarDate date) { fixedToday = date; }

std::string ScreenTest::todayText() { return stamps::ledgerDate(fixedAsFixedDate()); }

std::string ScreenTest::todayStamp() { return stamps::of(fixedAsFixedDate()); }

ProgramRun ScreenTest::run(std::string_view input) {
  type(input);
  return runAsTyped();
}

ProgramRun ScreenTest::runChangingBetween(std::string_view first, const std::function<void()>& between,
                                          std::string_view rest) {
  TwoPartInput input(first, between, rest);
  std::istream& typed = in;
  // Goes through std::istream because istringstream's own rdbuf() hides the overload that swaps
  // the buffer.
  std::streambuf* const previous = typed.rdbuf(&input);
  typed.clear();
  const ProgramRun result = runAsTyped();
  // The local buffer is about to be destroyed, so the stream must let go of it first.
  typed.rdbuf(previous);
  return result;
}

ProgramRun ScreenTest::runAsTyped() {
  // A fixture whose SetUp skipped ScreenTest's would run in the test's own folder.
  if (!std::filesystem::equivalent(std::filesystem::current_path(), folder.path())) {
    ADD_FAILURE() << "the program runs only in the scratch folder: call ScreenTest::SetUp";
    return {};
  }
  out.str("");
  out.clear();
  ProgramRun result;
  result.exitStatus = startProgram(console, host, makeLockFileOnly);
  result.output = out.str();
  return result;
}
