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

  void given(std::string_view current, std::string_view savings) const;
  ProgramRun run(std::string_view input) const { return runProgram(folder.path(), input); }

  // Both ledgers byte for byte, today's date in both stamp files, and no
  // other file left behind.
  void expectLedgers(std::string_view current, std::string_view savings) const;

  TempFolder folder;
};
