#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/program_runner.h"

// A household folder for end-to-end tests: both ledgers and an empty monthly
// list, the program run in it, and every file checked afterwards.
class Household : public ::testing::Test {
 protected:
  // Both ledgers start empty.
  void SetUp() override;

  void given(std::string_view current, std::string_view savings);
  ProgramRun run(std::string_view input) const { return runProgram(folder.path(), input); }

  // Both ledgers byte for byte, today's date in both stamp files, and no
  // other file left behind. A ledger expected to hold what given() wrote
  // must be left exactly as written; any other was written by the program,
  // with its line ends (withProgramLineEnds).
  void expectLedgers(std::string_view current, std::string_view savings) const;

  TempFolder folder;

 private:
  static std::string asExpected(std::string_view expected, const std::string& given);

  std::string givenCurrent_;
  std::string givenSavings_;
};
