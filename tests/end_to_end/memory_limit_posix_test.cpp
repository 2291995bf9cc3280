// The real program with less memory than its work needs, from too little to
// enough: a start that posts, the report and the export each end as they
// would with room to spare, or with exit status 1 and a message that says
// memory ran out, never with an abort, and every file is old or new.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ledger/monthly_list.h"
#include "ledger/transaction_ledger.h"
#include "monthly/monthly_posting.h"
#include "support/collapsed_spaces.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "terminal/message.h"

namespace {

constexpr int runLimitSeconds = 120;

constexpr long mebibyte = 1024 * 1024;

// Runs `run(limit)`, which checks the run and says whether it did all its
// work, under limits of address space from too little to `most`: a few small
// ones, where the files are read, then by bisection the least (in MiB) under
// which the work is done, and each MiB of the 12 below it, where what comes
// after the reading runs out. Returns how many runs ran out.
template <typename Run>
int runUnderLimits(long most, Run run) {
  int ranOut = 0;
  const auto counted = [&](long limit) {
    SCOPED_TRACE(limit);
    const bool done = run(limit);
    ranOut += done ? 0 : 1;
    return done;
  };
  if (!counted(most)) {
    ADD_FAILURE() << "the work is not done even under the largest limit";
    return ranOut;
  }
  long least = 8;
  long enough = most / mebibyte;
  while (least < enough) {
    const long middle = (least + enough) / 2;
    if (counted(middle * mebibyte))
      enough = middle;
    else
      least = middle + 1;
  }
  for (const long small : {12L, 16L, 24L})
    if (small < enough) counted(small * mebibyte);
  for (long below = 1; below <= 12 && enough - below >= 8; ++below) counted((enough - below) * mebibyte);
  return ranOut;
}

// A run of `accounts ARGUMENTS` with no input, under the limit if one is given.
ProgramRun commandRun(const TempFolder& folder, const std::vector<std::string>& arguments, long memoryLimit = -1) {
  ProgramStart start;
  start.input = "";
  start.memoryLimit = memoryLimit;
  start.arguments = arguments;
  return RunningProgram(folder.path(), start).wait(runLimitSeconds);
}

// What a run that ran out of memory says, however it is wrapped.
bool saysMemoryRanOut(const std::string& text) {
  const std::string words = collapsedSpaces(text);
  return words.find("too large to hold in memory") != std::string::npos ||
         words.find("not enough memory to hold") != std::string::npos;
}

// A ledger of `count` lines, each of a type of its own.
std::string ledgerOfTypes(int count) {
  Ledger ledger;
  for (int i = 0; i < count; ++i) {
    const std::string type = std::string("k").append(std::to_string(i));
    ledger.push_back({i + 1, *Word<8>::from(i % 2 == 0 ? "03/15/26" : "07/01/19"), *Word<9>::from(type),
                      *Word<4>::from("t"), static_cast<float>(i % 500) - 250});
  }
  return ledgerText(ledger, {});
}

// A ledger of `count` transfers of whole hundreds over many days, each in
// the direction of `sign`; the two ledgers pair up line by line.
std::string transfers(int count, int sign) {
  Ledger ledger;
  const auto twoDigits = [](int value) { return std::string(1, char('0' + value / 10)) + char('0' + value % 10); };
  for (int i = 0; i < count; ++i) {
    const std::string date = twoDigits(i % 12 + 1) + "/" + twoDigits(i % 28 + 1) + "/" + twoDigits(10 + i / 336 % 90);
    ledger.push_back({i + 1, *Word<8>::from(date), *Word<9>::from("Trans"), *Word<4>::from("A"),
                      static_cast<float>(sign * 100 * (i % 50 + 1))});
  }
  return ledgerText(ledger, {});
}

// What the command line says when memory runs out around the command itself.
std::string lastNet(const std::string& command) {
  return wrapMessage("accounts: there is not enough memory to hold what \"" + command + "\" asks for.\n");
}

class MemoryLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!memoryLimitsWork()) GTEST_SKIP() << "memory limits do not work under AddressSanitizer or Wine";
  }

  // Runs `accounts ARGUMENTS` under limits up to `most`: the whole answer,
  // as without a limit, or exit status 1 with one of the messages (or that
  // of the program's last net) alone on standard error, and the folder as it
  // was.
  void expectEachLimitAnswersOrSaysSo(const std::vector<std::string>& arguments, long most,
                                      const std::vector<std::string>& memoryMessages) {
    const ProgramRun whole = commandRun(folder, arguments);
    ASSERT_EQ(whole.exitStatus, 0) << whole.errors;
    const std::string listing = folder.listing();
    const int ranOut = runUnderLimits(most, [&](long limit) {
      const ProgramRun run = commandRun(folder, arguments, limit);
      EXPECT_FALSE(run.timedOut);
      EXPECT_EQ(folder.listing(), listing);
      if (run.exitStatus == 0) {
        EXPECT_EQ(run.output, whole.output);
        return true;
      }
      EXPECT_EQ(run.exitStatus, 1) << run.errors;
      EXPECT_NE(std::find(memoryMessages.begin(), memoryMessages.end(), run.errors), memoryMessages.end())
          << run.errors;
      return false;
    });
    EXPECT_GT(ranOut, 0) << "no limit was too small";
  }

  TempFolder folder;
};

TEST_F(MemoryLimit, TheReportOfManyTypesAnswersOrSaysMemoryRanOut) {
  const std::string ledger = ledgerOfTypes(200'000);
  folder.write("current.txt", ledger);
  const std::vector<std::string> messages = {
      wrapMessage("accounts report: current.txt could not be read: it is too large to hold in memory.\n"),
      wrapMessage("accounts report: there is not enough memory to hold the report of current.txt, so it is not "
                  "printed whole.\n"),
      lastNet("report")};
  expectEachLimitAnswersOrSaysSo({"report", "--csv"}, 64 * mebibyte, messages);
  expectEachLimitAnswersOrSaysSo({"report"}, 64 * mebibyte, messages);
  EXPECT_EQ(folder.read("current.txt"), ledger);
}

// 200,000 distinct types over seven years are reported in at most three
// times the file's size in memory and 20 MB.
TEST_F(MemoryLimit, TheReportOfManyTypesHoldsLittleMoreThanItsFile) {
  const std::string ledger = ledgerOfTypes(200'000);
  folder.write("current.txt", ledger);
  const long limit = 3 * static_cast<long>(ledger.size()) + 20'000'000;
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"report", "--csv"}, std::vector<std::string>{"report"}}) {
    const ProgramRun run = commandRun(folder, arguments, limit);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
  }
}

TEST_F(MemoryLimit, TheExportOfManyTransfersAnswersOrSaysMemoryRanOut) {
  const std::string current = transfers(300'000, -1);
  const std::string savings = transfers(300'000, 1);
  folder.write("current.txt", current);
  folder.write("savings.txt", savings);
  const std::string notRead = " could not be read: it is too large to hold in memory. Nothing was exported.\n";
  expectEachLimitAnswersOrSaysSo(
      {"export"}, 128 * mebibyte,
      {wrapMessage("accounts export: current.txt" + notRead), wrapMessage("accounts export: savings.txt" + notRead),
       wrapMessage("accounts export: there is not enough memory to hold the books of "
                   "current.txt and savings.txt, so they are not exported whole.\n"),
       lastNet("export")});
  EXPECT_EQ(folder.read("current.txt"), current);
  EXPECT_EQ(folder.read("savings.txt"), savings);
}

// A start a year after the last one posts 20,000 standing orders for each
// month into a ledger: each run posts them all with the new stamp, or says
// memory ran out and changes no file but today's stamp; the menu then ends it
// with status 1.
TEST_F(MemoryLimit, AStartThatPostsPostsOrSaysMemoryRanOut) {
  const FixedDate today{2027, 3, 15};
  const std::string before = ledgerOfTypes(100'000);
  std::string list;
  for (int i = 0; i < 20'000; ++i) list += "1 STO" + std::to_string(i % 100) + " A -" + std::to_string(i) + "\n";
  list += screens::emptyMonthlyList;
  const LedgerLoad loaded = parseLedger(before, "current.txt");
  const MonthlyListLoad entries = parseMonthlyList(list, "monthtrans.txt");
  ASSERT_FALSE(loaded.problem);
  ASSERT_FALSE(entries.problem);
  const std::string posted =
      ledgerText(loaded.records, monthlyPostings(loaded.records, entries.records, 12, "03/15/27"));
  const int ranOut = runUnderLimits(96 * mebibyte, [&](long limit) {
    folder.write("current.txt", before);
    folder.write("savings.txt", screens::emptyLedger);
    folder.write("monthtrans.txt", list);
    folder.write("datestor.txt", "03 10 26");
    ProgramStart start;
    start.input = "7\n";
    start.memoryLimit = limit;
    start.date = today;
    const ProgramRun run = RunningProgram(folder.path(), start).wait(runLimitSeconds);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(folder.read("monthtrans.txt"), list);
    EXPECT_EQ(folder.read("savings.txt"), screens::emptyLedger);
    // The posting is recorded for undo exactly when it is made.
    EXPECT_EQ(folder.listing(),
              folder.read("datestor.txt") == "03 15 27" ? screens::programFilesWithHistory : screens::programFiles);
    std::filesystem::remove(folder.path() / "accounts.history");
    if (folder.read("datestor.txt") == "03 15 27") {
      EXPECT_EQ(folder.read("current.txt"), posted);
      return true;
    }
    EXPECT_TRUE(saysMemoryRanOut(run.output + run.errors)) << run.output << run.errors;
    EXPECT_EQ(folder.read("datestor.txt"), "03 10 26");
    EXPECT_EQ(folder.read("current.txt"), before);
    return false;
  });
  EXPECT_GT(ranOut, 0) << "no limit was too small";
}

}  // namespace
