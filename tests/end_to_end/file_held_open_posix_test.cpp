// On Windows another program (an antivirus scanner, a backup tool) may hold
// a data file open without delete sharing, so that it cannot be replaced.
// A transfer or a posting that meets one is recorded with a true message,
// and the start after the file is released completes it. Runs in the
// Windows build only: accounts.exe and the holder share one Wine server, so
// the share modes apply (ACCOUNTS_TEST_FILE_HOLDER names hold_file.exe).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/account_screens.h"
#include "support/date_stamps.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "terminal/message.h"

namespace fs = std::filesystem;

namespace {

// Each test keeps one data file open in a second process while the accounts program tries to
// replace it, then releases the file and starts the program again to see the work finished.
// HeldFile and its child process signal each other through two marker files in the test folder,
// "held" and "release". The fixture skips the tests where the holder cannot be run. In each test
// the HeldFile lives in an inner block, so its destructor has let go of the file before the
// finishing start.
const char* holderProgram() { return std::getenv("ACCOUNTS_TEST_FILE_HOLDER"); }

// hold_file.exe holding one file of the folder open until released.
class HeldFile {
 public:
  // Returns even when the marker never appears within the wait, so a test must check isHeld()
  // before relying on the hold.
  HeldFile(const TempFolder& folder, const std::string& name) : folder_(folder) {
    const char* wrapper = std::getenv("ACCOUNTS_TEST_WRAPPER");
    child_ = fork();
    if (child_ == 0) {
      // The child moves into the folder first because the file and both markers are passed as
      // relative names. execlp returns only on failure, and _exit then ends the child without
      // running the test process's own exit handlers.
      if (chdir(folder.path().c_str()) != 0) _exit(127);
      execlp(wrapper, wrapper, holderProgram(), name.c_str(), "held", "release", static_cast<char*>(nullptr));
      _exit(127);
    }
    constexpr auto longestWait = std::chrono::seconds(60);
    const auto until = std::chrono::steady_clock::now() + longestWait;
    while (!folder.has("held") && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Also covers a failed ASSERT, which leaves the test early: the child is still told to end and
  // is waited for.
  ~HeldFile() { release(); }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool isHeld() const { return folder_.has("held"); }
  void release() {
    // Makes a second call harmless, since child_ is -1 after a release, and also covers a fork
    // that failed.
    if (child_ <= 0) return;
    folder_.write("release", "");
    int status = 0;
    // The markers are removed only after the child has ended; left behind, they would show up in
    // the folder listing checked at the end.
    waitpid(child_, &status, 0);
    child_ = -1;
    fs::remove(folder_.path() / "held");
    fs::remove(folder_.path() / "release");
  }

 private:
  // A reference, so the TempFolder must outlive this object; the tests declare it in the enclosing
  // block.
  const TempFolder& folder_;
  pid_t child_ = -1;
};

class FileHeldOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    // HeldFile passes both environment values on without checking them, so this skip is what keeps
    // null pointers out of execlp.
    if (!programIsWindows() || holderProgram() == nullptr || std::getenv("ACCOUNTS_TEST_WRAPPER") == nullptr)
      GTEST_SKIP() << "a file held open refuses its replacement on Windows only";
  }
};

TEST_F(FileHeldOpen, ATransferIsRecordedAndCompletedOnceTheFileIsReleased) {
  const TempFolder folder;
  folder.write("current.txt", withProgramLineEnds("1 01/15/07 Pay t 5000\n" + screens::emptyLedger));
  folder.write("savings.txt", withProgramLineEnds(screens::emptyLedger));
  folder.write("monthtrans.txt", withProgramLineEnds(screens::emptyMonthlyList));
  folder.write("datestor.txt", stamps::of(stamps::runDay()));
  // 2000 of the 5000 is moved, leaving 3000, and savings gains the same amount with the opposite
  // sign.
  const std::string currentAfter = withProgramLineEnds(
      "1 01/15/07 Pay t 5000\n2 " + stamps::ledgerDate(stamps::runDay()) + " Trans A -2000\n" + screens::emptyLedger);
  const std::string savingsAfter =
      withProgramLineEnds("1 " + stamps::ledgerDate(stamps::runDay()) + " Trans A 2000\n" + screens::emptyLedger);
  {
    HeldFile savings(folder, "savings.txt");
    ASSERT_TRUE(savings.isHeld());
    const ProgramRun transfer = runProgramOnRunDay(folder.path(), "1\n7\n");
    const std::string reason = folderInTheWayReason();
    EXPECT_EQ(transfer.output,
              screens::start(0) + screens::menu() +
                  screens::currentView(screens::row("1", "01/15/07", "Pay", "t", "5000"), "5000") +
                  wrapMessage("The transfer is recorded and will be completed at the next start: savings.txt "
                              "could not be replaced yet: " +
                              reason + ".\n \n") +
                  screens::menu() + screens::closing());
    // The half-way state: current.txt is already replaced, while savings.txt keeps its old text
    // and its new text waits in savings.txt.new.
    EXPECT_EQ(folder.read("current.txt"), currentAfter);
    EXPECT_EQ(folder.read("savings.txt"), withProgramLineEnds(screens::emptyLedger));
    EXPECT_EQ(folder.read("savings.txt.new"), savingsAfter);
  }
  // The only input is 7, with no account viewed, so the start itself must complete the transfer.
  const ProgramRun finished = runProgramOnRunDay(folder.path(), "7\n");
  EXPECT_EQ(finished.output, screens::start(0) + screens::menu() + screens::closing());
  EXPECT_EQ(folder.read("current.txt"), currentAfter);
  EXPECT_EQ(folder.read("savings.txt"), savingsAfter);
  EXPECT_EQ(folder.listing(), screens::programFilesWithHistory);
}

TEST_F(FileHeldOpen, APostingIsRecordedAndCompletedOnceTheStampIsReleased) {
  const TempFolder folder;
  folder.write("current.txt", withProgramLineEnds(screens::emptyLedger));
  folder.write("savings.txt", withProgramLineEnds(screens::emptyLedger));
  folder.write("monthtrans.txt", withProgramLineEnds("1 STO A -450\n" + screens::emptyMonthlyList));
  // A stamp two months back makes the single list entry post twice, as rows 1 and 2.
  const std::string stampBefore = stamps::monthsAgo(2, 1);
  folder.write("datestor.txt", stampBefore);
  const std::string currentAfter =
      withProgramLineEnds("1 " + stamps::ledgerDate(stamps::runDay()) + " STO A -450\n2 " +
                          stamps::ledgerDate(stamps::runDay()) + " STO A -450\n" + screens::emptyLedger);
  {
    HeldFile stamp(folder, "datestor.txt");
    ASSERT_TRUE(stamp.isHeld());
    const ProgramRun posting = runProgramOnRunDay(folder.path(), "7\n");
    const std::string reason = folderInTheWayReason();
    EXPECT_NE(posting.output.find(wrapMessage("datestor.txt could not be replaced yet: " + reason +
                                              ". The monthly transactions are recorded; they will be completed at "
                                              "the next start.\n")),
              std::string::npos)
        << posting.output;
    EXPECT_EQ(folder.read("current.txt"), currentAfter);
    // The ledger already holds both postings while the stamp is still the old one, so a start that
    // went by the stamp alone would post them again.
    EXPECT_EQ(folder.read("datestor.txt"), stampBefore);
    EXPECT_EQ(folder.read("datestor.txt.new"), stamps::of(stamps::runDay()));
  }
  const ProgramRun finished = runProgramOnRunDay(folder.path(), "7\n");
  EXPECT_EQ(finished.output, screens::start(0) + screens::menu() + screens::closing());
  // Still two rows, not four: the recorded posting was completed rather than repeated.
  EXPECT_EQ(folder.read("current.txt"), currentAfter);
  EXPECT_EQ(folder.read("datestor.txt"), stamps::of(stamps::runDay()));
  EXPECT_EQ(folder.listing(), screens::programFilesWithHistory);
}

}  // namespace
