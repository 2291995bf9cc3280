// The start-up month check in-process, in a scratch folder, with the clock
// replaced: one reading of the clock serves the whole start, and a failure at
// any step of the posting leaves the months posted exactly once. The whole
// start on wrong clocks is in wrong_clock_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "files/file_replace.h"
#include "files/system_message.h"
#include "ledger/data_files.h"
#include "monthly/month_check.h"
#include "support/fault_seam.h"
#include "support/program_runner.h"
#include "terminal/message.h"

namespace {

const std::string kLedger = "1 01/15/07 Trans A -300\n2 02/01/07 food t -45.5\n";
const std::string kEndMarker = "0 00/00/00 none n 0  \n";
const std::string kList = "1 STO A -450\n2 STO A -35.5\n0 none n 0  \n";

// The ledger with both standing orders posted the given months, dated as given.
std::string postedLedger(int months, const std::string& date) {
  std::string text = kLedger;
  int number = 3;
  for (int month = 0; month < months; ++month) {
    text += std::to_string(number++) + " " + date + " STO A -450\n";
    text += std::to_string(number++) + " " + date + " STO A -35.5\n";
  }
  return text + kEndMarker;
}

std::string monthReport(int months) {
  return "\nIt has been " + std::to_string(months) + " months before you last opened this application.\n" +
         (months > 0 ? "Adding Monthly Transactions \n" : "");
}

class StartUpMonthCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    previousFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    setClock({2026, 12, 15});
    writeHousehold(std::nullopt);
  }

  void TearDown() override { std::filesystem::current_path(previousFolder_); }

  void setClock(CalendarDate date, std::optional<CalendarDate> later = std::nullopt) {
    clockDate = date;
    laterDate = later;
    clockReadings = 0;
  }

  // The current account and the standing orders, and the last-opened stamp
  // if given; written with the line ends the program writes, as it would have.
  void writeHousehold(const std::optional<std::string>& lastOpened) const {
    folder.write("current.txt", withProgramLineEnds(kLedger + kEndMarker));
    folder.write("monthtrans.txt", kList);
    if (lastOpened) folder.write("datestor.txt", *lastOpened);
    std::filesystem::remove(folder.path() / "accounts.history");
  }

  // One start's month check: what it shows up to the menu.
  std::string startUp() {
    std::istringstream in;
    std::ostringstream out;
    Console console{in, out};
    runMonthCheck(console, host);
    return out.str();
  }

  // A file as the program wrote it, with the platform's line ends undone.
  std::string file(const std::string& name) const { return withoutProgramLineEnds(folder.read(name)); }

  TempFolder folder;

  // The replaced clock: it says clockDate, or from its second reading on
  // laterDate when one is set, as a clock that turns over during a start.
  CalendarDate clockDate;
  std::optional<CalendarDate> laterDate;
  int clockReadings = 0;
  FaultSeam seam;
  Host host{diskThrough(seam), [this] { return clockReadings++ > 0 && laterDate ? *laterDate : clockDate; }};

 private:
  std::filesystem::path previousFolder_;
};

TEST_F(StartUpMonthCheck, TheClockIsReadOnceSoAStartAtAMonthsLastMomentLosesNoMonth) {
  writeHousehold("11 30 26");
  // 23:59:59 on 31 December: every reading after the first is already January.
  setClock({2026, 12, 31}, CalendarDate{2027, 1, 1});

  EXPECT_EQ(startUp(), monthReport(1));

  EXPECT_EQ(file("current.txt"), postedLedger(1, "12/31/26"));
  EXPECT_EQ(folder.read("datestor.txt"), "12 31 26");
  EXPECT_EQ(folder.read("today.txt"), "12 31 26");

  // So January is still posted, at the next start.
  setClock({2027, 1, 1});
  EXPECT_EQ(startUp(), monthReport(1));
  const std::string ledger = postedLedger(1, "12/31/26");
  EXPECT_EQ(file("current.txt"), ledger.substr(0, ledger.size() - kEndMarker.size()) +
                                     "5 01/01/27 STO A -450\n6 01/01/27 STO A -35.5\n" + kEndMarker);
  EXPECT_EQ(folder.read("datestor.txt"), "01 01 27");
}

// A failure at each step the start takes on the disk in turn, then the next
// start: the month is posted exactly once, and the first start told the truth.
TEST_F(StartUpMonthCheck, AFailureAtAnyStepOfThePostingPostsTheMonthsExactlyOnce) {
  const std::string before = kLedger + kEndMarker;
  const std::string after = postedLedger(2, "12/15/26");
  for (int step = 1;; ++step) {
    std::filesystem::remove(folder.path() / "today.txt");
    writeHousehold("10 15 26");
    seam.failStepNumber(StepKind::change, step);
    const std::string shown = startUp();
    const auto steps = seam.recordedSteps(StepKind::change);
    seam.resetSteps();
    if (steps.size() < static_cast<std::size_t>(step)) break;  // every step has failed once
    const StepRecord& failed = steps[static_cast<std::size_t>(step) - 1];
    SCOPED_TRACE(stepName(failed.step) + " " + failed.path);

    const bool posted = file("current.txt") == after;
    const bool stamped = folder.read("datestor.txt") == "12 15 26";
    ASSERT_TRUE(posted || file("current.txt") == before);
    ASSERT_TRUE(stamped || folder.read("datestor.txt") == "10 15 26");
    // The message may be wrapped anywhere between its words.
    std::string oneLine = shown;
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    const bool notAdded = oneLine.find("The monthly transactions were not added") != std::string::npos;
    const bool recorded = oneLine.find("The monthly transactions are recorded") != std::string::npos;
    if (notAdded) {
      EXPECT_FALSE(posted || stamped);
      EXPECT_FALSE(folder.has("accounts.pending"));
    } else if (recorded) {
      EXPECT_TRUE(folder.has("accounts.pending"));
    } else {
      EXPECT_TRUE(posted && stamped) << shown;
    }

    const auto unfinished = finishPendingReplacements(host.disk).asOptional();
    EXPECT_FALSE(unfinished) << unfinished->describe();
    EXPECT_EQ(file("current.txt") == after, folder.read("datestor.txt") == "12 15 26");
    const bool done = file("current.txt") == after;
    EXPECT_EQ(startUp(), monthReport(done ? 0 : 2));
    EXPECT_EQ(file("current.txt"), after);
    EXPECT_EQ(folder.read("datestor.txt"), "12 15 26");
    EXPECT_EQ(folder.listing(), "accounts.history\ncurrent.txt\ndatestor.txt\nmonthtrans.txt\ntoday.txt\n");
  }
}

// Failing is not missing: whichever reading step of a start that posts two
// months fails, nothing is posted and datestor.txt stays as it is, so the
// next start posts the months once. A datestor.txt that cannot be read says
// so in place of the month count; a ledger or list that cannot be read says
// so after it.
TEST_F(StartUpMonthCheck, AReadThatFailsAtAnyStepPostsNothingAndKeepsTheStamp) {
  writeHousehold("10 15 26");
  seam.failStepNumber(StepKind::read, 0);
  ASSERT_EQ(startUp(), monthReport(2));
  const std::vector<StepRecord> steps = seam.recordedSteps(StepKind::read);
  const std::string reason = failedStepReason();
  for (std::size_t failing = 1; failing <= steps.size(); ++failing) {
    const StepRecord& step = steps[failing - 1];
    SCOPED_TRACE(stepName(step.step) + " " + step.path + " at step " + std::to_string(failing));
    writeHousehold("10 15 26");
    seam.failStepNumber(StepKind::read, static_cast<int>(failing));

    const std::string shown = startUp();

    seam.resetSteps();
    if (step.path == "datestor.txt") {
      const std::string notice = wrapMessage("datestor.txt could not be read: " + reason +
                                             ".\nThe date of the last start could not be read, so no monthly "
                                             "transactions were posted.\n");
      EXPECT_EQ(shown, "\n" + notice);
    } else {
      EXPECT_EQ(shown, monthReport(2) + wrapMessage(step.path + " could not be read: " + reason +
                                                    ". The monthly transactions were not added; they will be "
                                                    "added at the next start.\n"));
    }
    EXPECT_EQ(folder.read("datestor.txt"), "10 15 26");
    EXPECT_EQ(file("current.txt"), kLedger + kEndMarker);
    EXPECT_EQ(folder.read("monthtrans.txt"), kList);
  }
  EXPECT_GE(steps.size(), 12u);  // each of the three files: look, open, status, reads
  EXPECT_EQ(startUp(), monthReport(2));
  EXPECT_EQ(file("current.txt"), postedLedger(2, "12/15/26"));
}

}  // namespace
