/*
 * Sets up a folder with two ledgers and an empty monthly list, then compares what a run left there
 * with what the test expects. given() must come before expectLedgers(), because the texts it keeps
 * decide which line ends are expected and which listing the folder should have. Both fixtures
 * start from empty ledgers, and a test may call given() again for others.
 */
#include "support/household.h"

#include <filesystem>

#include "support/account_screens.h"
#include "support/date_stamps.h"
#include "support/expected_screens.h"

void HouseholdFiles::given(const TempFolder& folder, std::string_view current, std::string_view savings) {
  // A household of its own: no change recorded by an earlier one.
  std::filesystem::remove(folder.path() / "accounts.history");
  folder.write("current.txt", current);
  folder.write("savings.txt", savings);
  folder.write("monthtrans.txt", screens::emptyMonthlyList);
  givenCurrent_ = current;
  givenSavings_ = savings;
}

void HouseholdFiles::expectLedgers(const TempFolder& folder, std::string_view current, std::string_view savings,
                                   const std::string& dayStamp) const {
  EXPECT_EQ(folder.read("current.txt"), asExpected(current, givenCurrent_));
  EXPECT_EQ(folder.read("savings.txt"), asExpected(savings, givenSavings_));
  EXPECT_EQ(folder.read("monthtrans.txt"), screens::emptyMonthlyList);
  EXPECT_EQ(folder.read("today.txt"), dayStamp);
  EXPECT_EQ(folder.read("datestor.txt"), dayStamp);
  // A change of a ledger is recorded for undo beside it.
  const bool changed = current != givenCurrent_ || savings != givenSavings_;
  EXPECT_EQ(folder.listing(), changed ? screens::programFilesWithHistory : screens::programFiles);
}

// Text equal to the given one is returned unconverted, so "a\n" stays "a\n" even where the program
// writes "\r\n".
std::string HouseholdFiles::asExpected(std::string_view expected, const std::string& given) {
  return expected == given ? given : withProgramLineEnds(expected);
}

void HouseholdScreen::SetUp() {
  // The base fixture is set up before files go into its folder.
  ScreenTest::SetUp();
  given(screens::emptyLedger, screens::emptyLedger);
}

#ifndef _WIN32

void Household::SetUp() { given(screens::emptyLedger, screens::emptyLedger); }

void Household::expectLedgers(std::string_view current, std::string_view savings) const {
  files_.expectLedgers(folder, current, savings, stamps::of(stamps::runDay()));
}

std::string Household::dayText() { return stamps::ledgerDate(stamps::runDay()); }

#endif
