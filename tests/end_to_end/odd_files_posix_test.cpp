// Data files that are not what they should be: a named pipe or a device
// where a file belongs, a huge file, a file saved with a byte-order mark.
// The program never waits on a pipe, never reads a device, never runs out of
// memory or time on a huge file, and says what is in the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "support/account_screens.h"
#include "support/date_stamps.h"
#include "support/expected_screens.h"
#include "support/household.h"
#include "support/program_runner.h"
#include "terminal/message.h"

namespace fs = std::filesystem;

namespace {

// Long enough for a slow machine, short enough that a hang fails quickly.
constexpr int runLimitSeconds = 60;

const std::string oneTransaction = "1 01/15/07 Pay t 2500\n" + screens::emptyLedger;

enum class Oddity { namedPipe, device };

struct OddFileCase {
  std::string name;
  std::string file;
  Oddity oddity;
  std::string input;
  // The screens after the start, each below a menu. None for a file that is
  // only read at the start: the program then starts and ends as usual.
  std::vector<std::string> screens;
  // For datestor.txt: what it is. It cannot be read, so nothing is posted
  // and it is left as it is.
  std::string unreadStamp = {};
};

// A view of a file that could not be read says so, with no table.
std::string unreadable(const std::string& file, const std::string& problem) {
  return wrapMessage(file + " could not be read: it is " + problem + ".\n");
}

// A row shows as its name in test listings.
void PrintTo(const OddFileCase& c, std::ostream* out) { *out << c.name; }

std::vector<OddFileCase> oddFileCases() {
  std::vector<OddFileCase> cases;
  for (const Oddity oddity : {Oddity::namedPipe, Oddity::device}) {
    const std::string kind = oddity == Oddity::namedPipe ? "NamedPipe" : "Device";
    const std::string it = oddity == Oddity::namedPipe ? "a named pipe" : "a device";
    cases.push_back(
        {"CurrentLedgerIsA" + kind,
         "current.txt",
         oddity,
         "1\n3\n6\n7\n",
         {"Current Account: \n" + unreadable("current.txt", it) + "No transfer to or from savings was made.\n",
          wrapMessage("current.txt could not be read: it is " + it +
                      ". No transaction can be added until it is mended.\n"),
          "Tobrins Transactions in the Current Account: \n" + unreadable("current.txt", it)}});
    cases.push_back({"SavingsLedgerIsA" + kind,
                     "savings.txt",
                     oddity,
                     "2\n7\n",
                     {"Savings Account: \n" + unreadable("savings.txt", it)}});
    cases.push_back({"MonthlyListIsA" + kind,
                     "monthtrans.txt",
                     oddity,
                     "4\n7\n",
                     {wrapMessage("monthtrans.txt could not be read: it is " + it +
                                  ". No monthly transaction can be added until it is mended.\n")}});
    cases.push_back({"TodayStampIsA" + kind, "today.txt", oddity, "7\n", {}});
    cases.push_back({"LastOpenedStampIsA" + kind, "datestor.txt", oddity, "7\n", {}, it});
    cases.push_back({"PendingListIsA" + kind, "accounts.pending", oddity, "7\n", {}});
  }
  return cases;
}

class OddDataFile : public ::testing::TestWithParam<OddFileCase> {};

// The ledgers and the list are only read here, so the odd file stays as it
// was. A stamp may be replaced by a plain file when it is written: the point
// there is that the start neither waits nor reads for ever.
TEST_P(OddDataFile, IsReportedLikeAFolderInTheWayAndNeverOpened) {
  if (programIsWindows()) GTEST_SKIP() << "named pipes and /dev are POSIX";
  const OddFileCase& c = GetParam();
  const TempFolder folder;
  folder.write("current.txt", oneTransaction);
  folder.write("savings.txt", screens::emptyLedger);
  folder.write("monthtrans.txt", screens::emptyMonthlyList);
  const fs::path odd = folder.path() / c.file;
  fs::remove(odd);
  if (c.oddity == Oddity::namedPipe) {
    ASSERT_EQ(::mkfifo(odd.c_str(), 0644), 0);
  } else {
    fs::create_symlink("/dev/zero", odd);
  }

  const ProgramRun run = runProgram(folder.path(), c.input, runLimitSeconds);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1);
  if (!c.unreadStamp.empty()) {
    EXPECT_EQ(
        run.output,
        screens::loading() + "\n" +
            wrapMessage("datestor.txt could not be read: it is " + c.unreadStamp +
                        ".\nThe date of the last start could not be read, so no monthly transactions were posted.\n") +
            screens::menu() + screens::closing());
    EXPECT_EQ(fs::status(odd).type(), c.oddity == Oddity::namedPipe ? fs::file_type::fifo : fs::file_type::character);
    return;
  }
  if (c.file == "accounts.pending") {
    // Named for what it is, and left as any list that cannot be read.
    const std::string it = c.oddity == Oddity::namedPipe ? "a named pipe" : "a device";
    EXPECT_NE(run.output.find(wrapMessage("accounts.pending could not be read: it is " + it +
                                          ".\nNothing was done with it; see what it holds and remove it.\n")),
              std::string::npos)
        << run.output;
    EXPECT_EQ(fs::symlink_status(odd).type(),
              c.oddity == Oddity::namedPipe ? fs::file_type::fifo : fs::file_type::symlink);
  }
  if (c.screens.empty()) {
    EXPECT_TRUE(run.output.starts_with(screens::start(0))) << run.output;
    EXPECT_TRUE(run.output.ends_with(screens::menu() + screens::closing())) << run.output;
    return;
  }
  std::string expected = screens::start(0);
  for (const std::string& screen : c.screens) expected += screens::menu() + screen;
  EXPECT_EQ(run.output, expected + screens::menu() + screens::closing());
  EXPECT_EQ(fs::status(odd).type(), c.oddity == Oddity::namedPipe ? fs::file_type::fifo : fs::file_type::character);
  if (c.file != "current.txt") {
    EXPECT_EQ(folder.read("current.txt"), oneTransaction);
  }
}

INSTANTIATE_TEST_SUITE_P(EachDataFile, OddDataFile, ::testing::ValuesIn(oddFileCases()),
                         [](const ::testing::TestParamInfo<OddFileCase>& info) { return info.param.name; });

// A link to a plain file is read as the file.
TEST(LinkedDataFile, IsReadThroughTheLink) {
  if (programIsWindows()) GTEST_SKIP() << "symbolic links need rights on Windows";
  const TempFolder folder;
  const TempFolder elsewhere;
  elsewhere.write("kept.txt", "1 01/15/07 Pay t 150\n" + screens::emptyLedger);
  folder.write("current.txt", screens::emptyLedger);
  fs::create_symlink(elsewhere.path() / "kept.txt", folder.path() / "savings.txt");
  const ProgramRun run = runProgram(folder.path(), "2\n7\n", runLimitSeconds);
  const std::string row = screens::row("1", "01/15/07", "Pay", "t", "150");
  EXPECT_EQ(run.output, screens::session({screens::savingsView(row, "150")}));
}

// Files far larger than the program could hold: sparse, so they take no
// room on the disk, and read only as far as needed.
class HugeFile : public Household {
 protected:
  void SetUp() override {
    Household::SetUp();
    given(oneTransaction, screens::emptyLedger);
  }
  // 40 GB of zero bytes, or a skip when the file system cannot hold it sparse.
  void makeSparse(const std::string& name) {
    folder.write(name, "");
    std::error_code error;
    fs::resize_file(folder.path() / name, 40'000'000'000ULL, error);
    if (error) GTEST_SKIP() << "no sparse file of 40 GB here: " << error.message();
  }
};

TEST_F(HugeFile, ASparseLastOpenedStampIsReadOnlyAFewBytesFar) {
  makeSparse("datestor.txt");
  if (IsSkipped()) return;
  const ProgramRun run = runProgramOnRunDay(folder.path(), "7\n", runLimitSeconds);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.output,
            screens::start(0) +
                wrapMessage("datestor.txt held no date of a last start, so no monthly transactions were posted.\n") +
                screens::menu() + screens::closing());
  EXPECT_EQ(withoutProgramLineEnds(folder.read("datestor.txt")), stamps::of(stamps::runDay()));
}

// The start of the sparse file's first word, as a damage report quotes it.
const std::string twentyNuls(20, '\0');

TEST_F(HugeFile, ASparseLedgerIsDamagedAtItsFirstWordAndQuotedShort) {
  makeSparse("current.txt");
  if (IsSkipped()) return;
  const ProgramRun run = runProgram(folder.path(), "1\n7\n", runLimitSeconds);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.output,
            screens::session({screens::currentView("", "0") +
                              wrapMessage("Warning: current.txt is damaged at line 1: the number \"" + twentyNuls +
                                          "...\" is not a whole number. Only the transactions before it "
                                          "are shown.\n") +
                              "No transfer to or from savings is made until current.txt is mended.\n"}));
  EXPECT_EQ(fs::file_size(folder.path() / "current.txt"), 40'000'000'000ULL);
}

// The program may map less memory than the one word's size: it must keep
// only the start of the word, quote a short part of it, and say where.
TEST_F(HugeFile, AOneWordLedgerIsReadInLessMemoryThanTheWord) {
  if (!memoryLimitsWork()) GTEST_SKIP() << "memory limits do not work under AddressSanitizer or Wine";
  constexpr long wordSize = 96L * 1024 * 1024;
  folder.write("savings.txt", "1 01/15/07 " + std::string(wordSize, 'x') + " t 5\n" + screens::emptyLedger);
  RunningProgram program(folder.path(), ProgramStart{"2\n7\n", -1, 64L * 1024 * 1024});
  const ProgramRun run = program.wait(runLimitSeconds);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.output, screens::session({screens::savingsView("", "0") +
                                          wrapMessage("Warning: savings.txt is damaged at line 1: the type "
                                                      "\"xxxxxxxxxxxxxxxxxxxx...\" is longer than 9 bytes. "
                                                      "Only the transactions before it are shown.\n")}));
}

// Millions of the shortest records take more memory as a table than the
// program may have: the ledger is refused with a message, never an abort.
TEST_F(HugeFile, ALedgerTooLargeToHoldIsRefusedWithAMessage) {
  if (!memoryLimitsWork()) GTEST_SKIP() << "memory limits do not work under AddressSanitizer or Wine";
  std::string lines;
  for (int i = 0; i < 4'000'000; ++i) lines += "1 d t w 1\n";
  folder.write("current.txt", lines + screens::emptyLedger);
  RunningProgram program(folder.path(), ProgramStart{"1\n3\n7\n", -1, 64L * 1024 * 1024});
  const ProgramRun run = program.wait(runLimitSeconds);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1);
  const std::string tooLarge = "current.txt could not be read: it is too large to hold in memory";
  EXPECT_EQ(run.output,
            screens::session(
                {"Current Account: \n" + wrapMessage(tooLarge + ".\n") + "No transfer to or from savings was made.\n",
                 wrapMessage(tooLarge + ". No transaction can be added until it is mended.\n")}));
  EXPECT_EQ(folder.read("current.txt"), lines + screens::emptyLedger);
}

}  // namespace
