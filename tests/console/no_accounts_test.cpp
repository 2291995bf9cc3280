// A start in a folder that holds none of the accounts' files (current.txt,
// savings.txt, monthtrans.txt) says so above the menu, naming the folder, at
// every start until one of them is there; any one of them is enough to say
// nothing. Everything else about such a start is as at any first start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/account_screens.h"
#include "support/screen_fixture.h"

namespace {

struct FolderCase {
  const char* name;
  std::vector<std::string> files;  // the accounts' files laid, each holding its end marker alone
  bool noAccountsSaid;
};

const FolderCase kFolders[] = {
    {"Empty", {}, true},
    {"OnlyTheStamps", {"datestor.txt", "today.txt"}, true},
    {"OnlyCurrent", {"current.txt"}, false},
    {"OnlySavings", {"savings.txt"}, false},
    {"OnlyTheMonthlyList", {"monthtrans.txt"}, false},
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

// A new household's file: a ledger or the list with its end marker alone, a stamp of today.
std::string emptyFile(const std::string& name) {
  if (name == "monthtrans.txt") return screens::emptyMonthlyList;
  if (name == "current.txt" || name == "savings.txt") return screens::emptyLedger;
  return ScreenTest::todayStamp();
}

class StartIn : public ScreenTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(StartIn, SaysWhenNoAccountsWereFound) {
  const FolderCase& c = GetParam();
  for (const std::string& file : c.files) folder.write(file, emptyFile(file));
  const std::string said = c.noAccountsSaid ? screens::noAccountsFound(std::filesystem::current_path()) : "";

  // Twice: the stamps and the lock made by the first start are no accounts.
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    const ProgramRun run = this->run("2\n7\n");
    EXPECT_EQ(run.output, screens::session({screens::savingsView("", "0")}, said));
  }
  for (const std::string& file : c.files) EXPECT_TRUE(folder.has(file));
  EXPECT_EQ(folder.read("datestor.txt"), todayStamp());
}

INSTANTIATE_TEST_SUITE_P(Folders, StartIn, ::testing::ValuesIn(kFolders),
                         [](const ::testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

}  // namespace
