// A start that cannot post the months, through the whole program in the test
// process: a damaged file or a save that fails posts nothing, keeps the
// last-opened date, says why above the menu, and the next start posts the
// months once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "support/screen_fixture.h"
#include "terminal/message.h"

namespace {

const std::string kLedger = "1 01/15/07 Trans A -300\n2 02/01/07 food t -45.5\n" + screens::emptyLedger;
const std::string kList = "1 STO A -450\n2 STO A -35.5\n" + screens::emptyMonthlyList;
const std::string kNotPosted = ". The monthly transactions were not added; they will be added at the next start.\n";

class MonthlyPostingFailure : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    writeHousehold();
  }

  void writeHousehold() const {
    folder.write("current.txt", kLedger);
    folder.write("savings.txt", screens::emptyLedger);
    folder.write("monthtrans.txt", kList);
    folder.write("datestor.txt", lastOpened);
  }

  // What a start two months after the last one shows when the posting fails.
  static std::string failedStart(const std::string& problem) {
    return screens::start(2) + wrapMessage(problem + kNotPosted) + screens::menu() + screens::closing();
  }

  // The ledger with both standing orders posted for each of the two months, dated today.
  static std::string postedTwoMonths() {
    const std::string today = todayText();
    return withProgramLineEnds(
        "1 01/15/07 Trans A -300\n2 02/01/07 food t -45.5\n"
        "3 " +
        today + " STO A -450\n4 " + today +
        " STO A -35.5\n"
        "5 " +
        today + " STO A -450\n6 " + today + " STO A -35.5\n" + screens::emptyLedger);
  }

  // Nothing posted, and the last-opened date kept so the next start tries again.
  void expectNothingChanged(const std::string& current, const std::string& list) const {
    EXPECT_EQ(folder.read("current.txt"), current);
    EXPECT_EQ(folder.read("monthtrans.txt"), list);
    EXPECT_EQ(folder.read("datestor.txt"), lastOpened);
    EXPECT_EQ(folder.read("today.txt"), todayStamp());
  }

  // Two months before the fixed today, 31 January 2027.
  const std::string lastOpened = "11 10 26";
};

struct DamagedFile {
  const char* name;
  const char* text;
  const char* problem;
};

const DamagedFile kDamagedFiles[] = {
    {"monthtrans.txt", "1 STO A -450\n2 STO AB -35.5\n0 none n 0  \n",
     "monthtrans.txt is damaged at line 2: the who-code \"AB\" is longer than 1 byte"},
    {"monthtrans.txt", "1 STO A 12abc\n0 none n 0  \n",
     "monthtrans.txt is damaged at line 1: the amount \"12abc\" is not a number"},
    {"monthtrans.txt", "1 STO A -450\n2 STO A\n",
     "monthtrans.txt is damaged at line 2: the file ends in the middle of a record"},
    {"current.txt", "1 01/15/07 Trans A -300\n2 02/01/07 food t nan\n0 00/00/00 none n 0  \n",
     "current.txt is damaged at line 2: the amount \"nan\" is not a number"},
    {"current.txt", "1 01/15/2007 Trans A -300\n0 00/00/00 none n 0  \n",
     "current.txt is damaged at line 1: the date \"01/15/2007\" is longer than 8 bytes"},
};

TEST_F(MonthlyPostingFailure, ADamagedFilePostsNothingAndKeepsTheLastOpenedDate) {
  for (const DamagedFile& damaged : kDamagedFiles) {
    SCOPED_TRACE(damaged.text);
    writeHousehold();
    folder.write(damaged.name, damaged.text);
    const bool ledgerDamaged = std::string(damaged.name) == "current.txt";

    const ProgramRun shown = run("7\n");

    EXPECT_EQ(shown.exitStatus, 1);
    EXPECT_EQ(shown.output, failedStart(damaged.problem));
    expectNothingChanged(ledgerDamaged ? damaged.text : kLedger, ledgerDamaged ? kList : damaged.text);
    EXPECT_EQ(folder.listing(), screens::programFiles);
  }
}

TEST_F(MonthlyPostingFailure, AFailedSavePostsNothingAndTheNextStartPostsBothMonths) {
  // A folder in the way of the ledger's temporary file makes the save fail.
  std::filesystem::create_directory(folder.path() / "current.txt.new");

  const ProgramRun failed = run("7\n");

  EXPECT_EQ(failed.output,
            failedStart("current.txt.new is in the way and could not be removed: " + folderInTheWayReason()));
  expectNothingChanged(kLedger, kList);

  std::filesystem::remove(folder.path() / "current.txt.new");
  const ProgramRun retried = run("7\n");

  EXPECT_EQ(retried.output, screens::start(2) + screens::menu() + screens::closing());
  EXPECT_EQ(folder.read("current.txt"), postedTwoMonths());
  EXPECT_EQ(folder.read("datestor.txt"), todayStamp());
}

TEST_F(MonthlyPostingFailure, ALastOpenedStampThatCannotBeWrittenForSeveralStartsPostsTheMonthsOnce) {
  // A folder in the way of the stamp's temporary file makes every save of the stamp fail.
  std::filesystem::create_directory(folder.path() / "datestor.txt.new");
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE(start);

    const ProgramRun failed = run("7\n");

    EXPECT_EQ(failed.exitStatus, 1);
    EXPECT_NE(failed.output.find("datestor.txt"), std::string::npos) << failed.output;
    const std::string reason = folderInTheWayReason();
    const std::string problem = "datestor.txt.new is in the way and could not be removed: " + reason + kNotPosted;
    EXPECT_NE(failed.output.find(wrapMessage(problem) + screens::menu()), std::string::npos) << failed.output;
    expectNothingChanged(kLedger, kList);
  }

  std::filesystem::remove(folder.path() / "datestor.txt.new");
  EXPECT_EQ(run("7\n").output, screens::start(2) + screens::menu() + screens::closing());
  EXPECT_EQ(run("7\n").output, screens::start(0) + screens::menu() + screens::closing());

  EXPECT_EQ(folder.read("current.txt"), postedTwoMonths());
  EXPECT_EQ(folder.read("datestor.txt"), todayStamp());
}

}  // namespace
