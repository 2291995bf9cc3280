// Starts of the real program on wrong and corrected clocks, each at a fixed
// date: a clock set back never moves the last-opened stamp back, so the
// corrected start posts each month once; a clock far in the past posts
// nothing in bulk; a today.txt that cannot be written counts the clock's date.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/expected_screens.h"
#include "support/program_runner.h"

namespace {

const std::string kLedger = "1 01/15/07 Trans A -300\n2 02/01/07 food t -45.5\n";
const std::string kList = "1 STO A -450\n2 STO A -35.5\n" + screens::emptyMonthlyList;

// One start of the program: the day its clock says, the months it reports,
// and the last-opened stamp it leaves.
struct Start {
  FixedDate date;
  int months;
  const char* stampAfter;
};

struct ClockCase {
  const char* name;
  const char* lastOpened;
  std::vector<Start> starts;
  bool todayBlocked = false;   // today.txt holds the last start's date and cannot be rewritten
};

// A failure names the row, not its bytes.
void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.name; }

std::string twoDigits(int value) { return std::string{char('0' + value / 10 % 10), char('0' + value % 10)}; }

std::string dateText(const FixedDate& date) {
  return twoDigits(date.month) + "/" + twoDigits(date.day) + "/" + twoDigits(date.year % 100);
}

// The two standing orders posted for the months, numbered on from the ledger.
void addPostings(std::string& ledger, int& nextNumber, int months, const FixedDate& date) {
  for (int month = 0; month < months; ++month) {
    ledger += std::to_string(nextNumber++) + " " + dateText(date) + " STO A -450\n";
    ledger += std::to_string(nextNumber++) + " " + dateText(date) + " STO A -35.5\n";
  }
}

const ClockCase kClockCases[] = {
    {"SetBackAMonthThenCorrected", "11 15 26", {{{2026, 10, 15}, 0, "11 15 26"}, {{2026, 12, 15}, 1, "12 15 26"}}},
    {"FirstOfJanuary2000ThenCorrected", "12 15 26", {{{2000, 1, 1}, 0, "12 15 26"}, {{2026, 12, 20}, 0, "12 20 26"}}},
    {"DeadBatteryAt1970ThenCorrected", "12 15 26", {{{1970, 1, 1}, 0, "12 15 26"}, {{2027, 1, 15}, 1, "01 15 27"}}},
    {"TodayTxtUnwritable", "10 15 26", {{{2026, 12, 15}, 2, "12 15 26"}}, true},
};

class WrongClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(WrongClock, EachMonthIsPostedOnceAndTheStampNeverMovesBack) {
  if (const auto reason = fixedDateUnavailable()) GTEST_SKIP() << *reason;
  const ClockCase& c = GetParam();
  const TempFolder folder;
  folder.write("current.txt", kLedger + screens::emptyLedger);
  folder.write("savings.txt", screens::emptyLedger);
  folder.write("monthtrans.txt", kList);
  folder.write("datestor.txt", c.lastOpened);
  if (c.todayBlocked) {
    folder.write("today.txt", c.lastOpened);
    std::filesystem::create_directory(folder.path() / "today.txt.new");
  }
  std::string ledger = kLedger;
  int nextNumber = 3;
  bool posted = false;
  for (const Start& start : c.starts) {
    SCOPED_TRACE(dateText(start.date));

    const ProgramRun run = runProgramOn(start.date, folder.path(), "7\n");

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, screens::start(start.months) + screens::menu() + screens::closing());
    addPostings(ledger, nextNumber, start.months, start.date);
    posted = posted || start.months > 0;
    const std::string expected = ledger + screens::emptyLedger;
    EXPECT_EQ(folder.read("current.txt"), posted ? withProgramLineEnds(expected) : expected);
    EXPECT_EQ(folder.read("datestor.txt"), start.stampAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, WrongClock, ::testing::ValuesIn(kClockCases),
                         [](const ::testing::TestParamInfo<ClockCase>& info) { return info.param.name; });

}  // namespace
