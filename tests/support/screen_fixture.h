#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/console.h"
#include "ledger/today.h"
#include "support/program_runner.h"

// A pause a screen asked for, and everything it had shown when it did.
struct RecordedPause {
  std::chrono::nanoseconds length;
  std::string shownBefore;
};

// A screen run in the test process: the program's files by their relative
// names in a fresh folder that is the working folder for the test, typed
// answers from a string, the text written to a string, the pauses recorded
// instead of waited, and today fixed.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The answers the screen reads, all of them at once as a script types them.
  void type(std::string_view answers);
  static void fixToday(CalendarDate date);

  TempFolder folder;
  std::istringstream in;
  std::ostringstream out;
  std::vector<RecordedPause> pauses;
  Console console{in, out, false, [this](std::chrono::nanoseconds length) { pauses.push_back({length, out.str()}); }};

 private:
  std::filesystem::path previousFolder_;
};
