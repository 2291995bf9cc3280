// The program killed at random moments while a start posts two months of
// standing orders into a large ledger: the ledger and the last-opened stamp
// are each whole, old or new, and a clean start afterwards leaves each month
// posted exactly once and today's stamp.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

#include "ledger/transaction_ledger.h"
#include "support/date_stamps.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"

namespace {

constexpr int largeLedgerSize = 200000;
constexpr int monthsPassed = 2;
// Every start runs on this day, with the last start two months before it.
const FixedDate kToday{2027, 3, 15};
const std::string kLastOpened = "01 10 27";

ProgramStart onFixedDay() {
  ProgramStart start;
  start.date = kToday;
  return start;
}

std::string largeLedger() {
  Ledger ledger(largeLedgerSize);
  for (int i = 0; i < largeLedgerSize; ++i)
    ledger[static_cast<std::size_t>(i)] = {i + 1, *Word<8>::from("01/15/07"), *Word<9>::from("Food"),
                                           *Word<4>::from("t"), 1};
  return ledgerText(ledger, {});
}

// The ledger with both standing orders posted once for each month that passed, dated today.
std::string withPostings(const std::string& ledger) {
  std::string text = ledger.substr(0, ledger.size() - screens::emptyLedger.size());
  int number = largeLedgerSize + 1;
  for (int month = 0; month < monthsPassed; ++month) {
    text += std::to_string(number++) + " " + stamps::ledgerDate(kToday) + " STO A -450\n";
    text += std::to_string(number++) + " " + stamps::ledgerDate(kToday) + " STO A -35.5\n";
  }
  return withProgramLineEnds(text + screens::emptyLedger);
}

const std::string kList = "1 STO A -450\n2 STO A -35.5\n" + screens::emptyMonthlyList;

struct KillTally {
  int kills = 0;
  int nothingPosted = 0;
  int posted = 0;
  int leftovers = 0;  // kills that left a NAME.new or a list of renames for the next start
};

class KillWhilePosting : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto reason = fixedDateUnavailable()) GTEST_SKIP() << *reason;
    old_ = largeLedger();
    posted_ = withPostings(old_);
  }

  void writeHousehold(const TempFolder& folder) const {
    folder.write("current.txt", old_);
    folder.write("savings.txt", screens::emptyLedger);
    folder.write("monthtrans.txt", kList);
    folder.write("datestor.txt", kLastOpened);
  }

  // A start that runs to the menu: how long it takes, the posting included.
  std::chrono::microseconds startTime() const {
    const TempFolder folder;
    writeHousehold(folder);
    const auto started = std::chrono::steady_clock::now();
    RunningProgram program(folder.path(), onFixedDay());
    EXPECT_TRUE(program.waitForOutputEnding(screens::menuAwaitingAnswer()));
    const auto took = std::chrono::steady_clock::now() - started;
    program.type("7\n");
    EXPECT_EQ(program.wait().exitStatus, 1);
    EXPECT_TRUE(folder.read("current.txt") == posted_);
    EXPECT_EQ(folder.read("datestor.txt"), stamps::of(kToday));
    return std::chrono::duration_cast<std::chrono::microseconds>(took);
  }

  // Each file whole, old or new; then a clean start settles the posting.
  void checkAfterKill(const TempFolder& folder, KillTally& tally) const {
    const std::string current = folder.read("current.txt");
    const std::string stamp = folder.read("datestor.txt");
    // Texts of megabytes are compared whole: a failed EXPECT_EQ would try to show their difference.
    ASSERT_TRUE(current == old_ || current == posted_);
    ASSERT_TRUE(stamp == kLastOpened || stamp == stamps::of(kToday));
    tally.nothingPosted += current == old_;
    tally.posted += current == posted_;
    tally.leftovers +=
        folder.has("accounts.pending") || folder.has("current.txt.new") || folder.has("datestor.txt.new");

    const ProgramRun next = runProgramOn(kToday, folder.path(), "7\n");

    EXPECT_EQ(next.exitStatus, 1);
    const std::string shown = screens::menu() + screens::closing();
    EXPECT_TRUE(next.output == screens::start(0) + shown || next.output == screens::start(monthsPassed) + shown)
        << next.output;
    EXPECT_TRUE(folder.read("current.txt") == posted_) << "each month is posted exactly once";
    EXPECT_EQ(folder.read("datestor.txt"), stamps::of(kToday));
    EXPECT_FALSE(folder.has("accounts.pending"));
    EXPECT_FALSE(folder.has("current.txt.new"));
    EXPECT_FALSE(folder.has("datestor.txt.new"));
  }

  void killRepeatedly(int kills) const {
    const auto window = startTime();
    std::cout << "a start that posts takes about " << window.count() << " microseconds\n";
    std::mt19937 random(20261215);
    std::uniform_int_distribution<long> moment(0, window.count() * 6 / 5);
    KillTally tally;
    for (int i = 0; i < kills && !HasFatalFailure(); ++i) {
      SCOPED_TRACE(i);
      const TempFolder folder;
      writeHousehold(folder);
      {
        RunningProgram program(folder.path(), onFixedDay());
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        program.kill();
        program.wait();
      }
      ++tally.kills;
      checkAfterKill(folder, tally);
    }
    std::cout << "kills " << tally.kills << ": nothing posted " << tally.nothingPosted << ", posted " << tally.posted
              << ", left work for the next start " << tally.leftovers << "\n";
  }

  std::string old_;
  std::string posted_;
};

TEST_F(KillWhilePosting, TwentyKillsPostEachMonthOnce) { killRepeatedly(20); }

// The long loop, run on demand:
//   build/tests/accounts_end_to_end_tests --gtest_also_run_disabled_tests --gtest_filter='*TwoHundredKillsPost*'
TEST_F(KillWhilePosting, DISABLED_TwoHundredKillsPostEachMonthOnce) { killRepeatedly(200); }

}  // namespace
