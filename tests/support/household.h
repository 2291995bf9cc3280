#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/program_runner.h"
#include "support/screen_fixture.h"

// A household folder's files: both ledgers and an empty monthly list, and
// every file checked after a run.
class HouseholdFiles {
 public:
  void given(const TempFolder& folder, std::string_view current, std::string_view savings);

  // Both ledgers byte for byte, the day's stamp in both stamp files, and no
  // other file left behind. A ledger expected to hold what given() wrote
  // must be left exactly as written; any other was written by the program,
  // with its line ends (withProgramLineEnds).
  void expectLedgers(const TempFolder& folder, std::string_view current, std::string_view savings,
                     const std::string& dayStamp) const;

 private:
  static std::string asExpected(std::string_view expected, const std::string& given);

  std::string givenCurrent_;
  std::string givenSavings_;
};

// The household in the test process (ScreenTest): the whole program run on
// typed input, today fixed. Both ledgers start empty.
class HouseholdScreen : public ScreenTest {
 protected:
  void SetUp() override;

  void given(std::string_view current, std::string_view savings) { files_.given(folder, current, savings); }
  void expectLedgers(std::string_view current, std::string_view savings) const {
    files_.expectLedgers(folder, current, savings, todayStamp());
  }

 private:
  HouseholdFiles files_;
};

#ifndef _WIN32

// The household for the real program, for the tests where a process is the
// point, started on the run day (fixedRunDay, or the wall clock's under
// Wine). Both ledgers start empty.
class Household : public ::testing::Test {
 protected:
  void SetUp() override;

  void given(std::string_view current, std::string_view savings) { files_.given(folder, current, savings); }
  ProgramRun run(std::string_view input) const { return runProgramOnRunDay(folder.path(), input); }
  void expectLedgers(std::string_view current, std::string_view savings) const;
  // The run day as a ledger line shows it.
  static std::string dayText();

  TempFolder folder;

 private:
  HouseholdFiles files_;
};

#endif
