// Saves that fail in the test process: a folder in the way of a new file's
// temporary name, and a ledger replaced by a folder. Every file stays byte
// for byte, the program says why, and the menu goes on. A disk without room
// is in tests/end_to_end/write_faults_test.cpp (a file-size limit needs a process).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "support/screen_fixture.h"
#include "terminal/message.h"

namespace {

// GCC 12 warns falsely when a literal is joined to a temporary string in Release.
const std::string inTheWay = folderInTheWayReason();

const std::string currentBefore = screens::ledgerFile("1 01/15/07 pay t 1250\n");
const std::string savingsBefore = screens::emptyLedger;
const std::string monthlyBefore = "1 STO A -450\n" + screens::emptyMonthlyList;

class SaveFaults : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    folder.write("current.txt", currentBefore);
    folder.write("savings.txt", savingsBefore);
    folder.write("monthtrans.txt", monthlyBefore);
  }
};

struct InTheWayCase {
  const char* name;  // the temporary name a folder takes
  const char* input;
  std::vector<std::string> shownScreens;
};

TEST_F(SaveFaults, AFolderInTheWayOfTheNewFileChangesNothingAndTheMenuGoesOn) {
  const InTheWayCase cases[] = {
      {"current.txt.new",
       "3\nfood t 5\n6\n7\n",
       {screens::addPrompts(2) + wrapMessage("\ncurrent.txt.new is in the way and could not be removed: " + inTheWay +
                                             "; the transaction was not added.\n"),
        screens::holderListing(screens::row("1", "01/15/07", "pay", "t", "1250"), "1250")}},
      // Both new files are written before either replaces its old one, so a
      // savings file that cannot be written leaves the current account as it was.
      {"savings.txt.new",
       "1\n7\n",
       {screens::currentView(screens::row("1", "01/15/07", "pay", "t", "1250"), "1250") +
        wrapMessage("No transfer was made: savings.txt.new is in the way and could not be removed: " + inTheWay +
                    ".\n \n")}},
      {"monthtrans.txt.new",
       "4\n25.75\n7\n",
       {screens::amountPrompt + wrapMessage("\nmonthtrans.txt.new is in the way and could not be removed: " + inTheWay +
                                            "; the monthly transaction was not added.\n")}},
  };
  for (const InTheWayCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_directory(folder.path() / c.name);

    const ProgramRun run = this->run(c.input);

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, screens::session(c.shownScreens));
    EXPECT_EQ(folder.read("current.txt"), currentBefore);
    EXPECT_EQ(folder.read("savings.txt"), savingsBefore);
    EXPECT_EQ(folder.read("monthtrans.txt"), monthlyBefore);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / c.name));
    std::filesystem::remove(folder.path() / c.name);
    EXPECT_EQ(folder.listing(), screens::programFiles);
  }
}

TEST_F(SaveFaults, ALedgerReplacedByAFolderIsNeverWrittenOver) {
  const struct {
    const char* folderName;
    const char* input;
    const char* message;
  } cases[] = {
      {"current.txt", "3\n7\n",
       "current.txt could not be read: it is a folder. No transaction can be added until it is mended.\n"},
      {"savings.txt", "1\n7\n", "No transfer was made: savings.txt could not be read: it is a folder.\n \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folderName);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove_all(entry);
    folder.write("current.txt", "1 01/15/07 Trans A 5000\n" + screens::emptyLedger);
    folder.write("savings.txt", savingsBefore);
    std::filesystem::remove(folder.path() / c.folderName);
    std::filesystem::create_directory(folder.path() / c.folderName);

    const ProgramRun run = this->run(c.input);

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.output.find(wrapMessage(c.message)), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / c.folderName));
    if (std::string(c.folderName) == "savings.txt") {
      EXPECT_EQ(folder.read("current.txt"), "1 01/15/07 Trans A 5000\n" + screens::emptyLedger);
    } else {
      EXPECT_EQ(folder.read("savings.txt"), savingsBefore);
    }
    EXPECT_EQ(folder.listing(), "accounts.lock\ncurrent.txt\ndatestor.txt\nsavings.txt\ntoday.txt\n");
  }
}

}  // namespace
