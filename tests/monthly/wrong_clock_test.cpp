// Starts of the whole program in the test process on wrong and corrected
// clocks: a clock set back never moves the last-opened stamp back, so the
// corrected start posts each month once; a clock far in the past or beyond
// what a stamp can hold posts nothing in bulk; a today.txt that cannot be
// written counts the clock's date.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/date_stamps.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "support/screen_fixture.h"
#include "terminal/message.h"

namespace {

const std::string kLedger = "1 01/15/07 Trans A -300\n2 02/01/07 food t -45.5\n";
const std::string kList = "1 STO A -450\n2 STO A -35.5\n" + screens::emptyMonthlyList;
const std::string kNoStampNotice =
    wrapMessage("datestor.txt held no date of a last start, so no monthly transactions were posted.\n");

// One start of the program: the day its clock says, the months it reports,
// and the last-opened stamp it leaves (none: no stamp is written).
struct Start {
  FixedDate date;
  int months;
  std::optional<std::string> stampAfter;
  bool noStampReported = false;
  bool laterStampReported = false;  // the last start is later than today
};

struct ClockCase {
  const char* name;
  std::optional<std::string> lastOpened;  // none: the first start
  std::vector<Start> starts;
  bool todayBlocked = false;  // today.txt holds the last start's date and cannot be rewritten
};

// A failure names the row, not its bytes.
void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.name; }

// The two standing orders posted for the months, numbered on from the ledger.
void addPostings(std::string& ledger, int& nextNumber, int months, const FixedDate& date) {
  for (int month = 0; month < months; ++month) {
    ledger += std::to_string(nextNumber++) + " " + stamps::ledgerDate(date) + " STO A -450\n";
    ledger += std::to_string(nextNumber++) + " " + stamps::ledgerDate(date) + " STO A -35.5\n";
  }
}

const ClockCase kClockCases[] = {
    {"SetBackAMonthThenCorrected",
     "11 15 26",
     {{{2026, 10, 15}, 0, "11 15 26", false, true}, {{2026, 12, 15}, 1, "12 15 26"}}},
    {"SetBackADay", "12 16 26", {{{2026, 12, 15}, 0, "12 16 26", false, true}}},
    {"SetBackAMonthToALaterDay", "11 10 26", {{{2026, 10, 31}, 0, "11 10 26", false, true}}},
    {"SetBackAYearToALaterMonth", "01 10 27", {{{2026, 12, 15}, 0, "01 10 27", false, true}}},
    {"FirstOfJanuary2000ThenCorrected",
     "12 15 26",
     {{{2000, 1, 1}, 0, "12 15 26", false, true}, {{2026, 12, 20}, 0, "12 20 26"}}},
    {"DeadBatteryAt1970ThenCorrected",
     "12 15 26",
     {{{1970, 1, 1}, 0, "12 15 26", false, true}, {{2027, 1, 15}, 1, "01 15 27"}}},
    {"DeadBatteryAt1970AtTheFirstStart", std::nullopt, {{{1970, 1, 1}, 0, std::nullopt}}},
    // From 2100 on, today's two-digit year is 00, before every stamp.
    {"AYearNoStampCanHold", "12 15 26", {{{2100, 1, 1}, 0, "12 15 26", false, true}}},
    // A stamp set years ahead by hand is said at every start until its day comes.
    {"AStampSetAhead",
     "11 15 62",
     {{{2027, 1, 31}, 0, "11 15 62", false, true},
      {{2027, 2, 1}, 0, "11 15 62", false, true},
      {{2027, 3, 1}, 0, "11 15 62", false, true}}},
    {"AHandMadeStampInTheYear2126", "12 15 126", {{{2026, 12, 15}, 0, "12 15 26", true}}},
    {"TodayTxtUnwritable", "10 15 26", {{{2026, 12, 15}, 2, "12 15 26"}}, true},
};

// What a start says when the last start is later than today.
std::string laterStampNotice(const std::string& stamp, const FixedDate& today) {
  std::string lastStart = stamp;
  std::replace(lastStart.begin(), lastStart.end(), ' ', '/');
  return wrapMessage("The last start, " + lastStart + ", is later than today, " + stamps::ledgerDate(today) +
                     ": check the computer's clock; if it is right, mend datestor.txt (see the README).\n");
}

class WrongClock : public ScreenTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(WrongClock, EachMonthIsPostedOnceAndTheStampNeverMovesBack) {
  const ClockCase& c = GetParam();
  folder.write("current.txt", kLedger + screens::emptyLedger);
  folder.write("savings.txt", screens::emptyLedger);
  folder.write("monthtrans.txt", kList);
  if (c.lastOpened) folder.write("datestor.txt", *c.lastOpened);
  if (c.todayBlocked) {
    folder.write("today.txt", *c.lastOpened);
    std::filesystem::create_directory(folder.path() / "today.txt.new");
  }
  std::string ledger = kLedger;
  int nextNumber = 3;
  bool posted = false;
  std::optional<std::string> stamp = c.lastOpened;
  for (const Start& start : c.starts) {
    SCOPED_TRACE(stamps::ledgerDate(start.date));
    fixToday({start.date.year, start.date.month, start.date.day});

    const ProgramRun run = this->run("7\n");

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, screens::start(start.months) + (start.noStampReported ? kNoStampNotice : "") +
                              (start.laterStampReported ? laterStampNotice(*stamp, start.date) : "") + screens::menu() +
                              screens::closing());
    stamp = start.stampAfter;
    addPostings(ledger, nextNumber, start.months, start.date);
    posted = posted || start.months > 0;
    const std::string expected = ledger + screens::emptyLedger;
    EXPECT_EQ(folder.read("current.txt"), posted ? withProgramLineEnds(expected) : expected);
    EXPECT_EQ(folder.has("datestor.txt"), start.stampAfter.has_value());
    if (start.stampAfter) {
      EXPECT_EQ(folder.read("datestor.txt"), *start.stampAfter);
    }
    EXPECT_EQ(folder.read("today.txt"), c.todayBlocked ? *c.lastOpened : stamps::of(start.date));
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, WrongClock, ::testing::ValuesIn(kClockCases),
                         [](const ::testing::TestParamInfo<ClockCase>& info) { return info.param.name; });

}  // namespace
