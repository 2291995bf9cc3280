// A change of several files that could not be finished, through the real
// program on files marked with chattr (Linux): the screen says it is
// recorded, the next start says what still waits, and the start after the
// cause is gone finishes it and says nothing more.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/checksum.h"
#include "support/account_screens.h"
#include "support/date_stamps.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "terminal/message.h"

namespace {

const std::string currentBefore = "1 01/15/07 Pay t 5000\n" + screens::emptyLedger;
const std::string plainListing = "accounts.lock\ncurrent.txt\ndatestor.txt\nmonthtrans.txt\nsavings.txt\ntoday.txt\n";

// A file attribute set with chattr, taken back at the end. Even root can
// neither write nor rename onto an immutable (i) file; an append-only (a)
// file can be opened for writing but not renamed onto, as on Windows while
// another program holds the file open.
class FileAttribute {
 public:
  FileAttribute(const std::filesystem::path& path, char attribute) : path_(path.string()), attribute_(1, attribute) {
    set_ = std::system(("chattr +" + attribute_ + " '" + path_ + "' 2>/dev/null").c_str()) == 0;
  }
  ~FileAttribute() { release(); }
  FileAttribute(const FileAttribute&) = delete;
  FileAttribute& operator=(const FileAttribute&) = delete;
  bool isSet() const { return set_; }
  void release() {
    if (set_) set_ = std::system(("chattr -" + attribute_ + " '" + path_ + "'").c_str()) != 0;
  }

 private:
  std::string path_;
  std::string attribute_;
  bool set_ = false;
};

TEST(UnfinishedChange, ATransferIsRefusedOnAnImmutableSavingsFileAndRecordedWhenOnlyItsRenameFails) {
  if (programIsWindows()) GTEST_SKIP() << "chattr marks files of the Linux file system only";
  const TempFolder folder;
  folder.write("current.txt", currentBefore);
  folder.write("savings.txt", screens::emptyLedger);
  folder.write("monthtrans.txt", screens::emptyMonthlyList);
  {
    const FileAttribute immutable(folder.path() / "savings.txt", 'i');
    if (!immutable.isSet()) GTEST_SKIP() << "chattr is not allowed here (needs root and a file system that has it)";
    const ProgramRun refused = runProgramOnRunDay(folder.path(), "1\n7\n");
    EXPECT_EQ(
        refused.output,
        screens::session({screens::currentView(screens::row("1", "01/15/07", "Pay", "t", "5000"), "5000") +
                          wrapMessage("No transfer was made: savings.txt could not be saved: it is read-only.\n \n")}));
    EXPECT_EQ(folder.read("current.txt"), currentBefore);
    EXPECT_EQ(folder.read("savings.txt"), screens::emptyLedger);
    EXPECT_EQ(folder.listing(), plainListing);
  }
  FileAttribute savings(folder.path() / "savings.txt", 'a');
  ASSERT_TRUE(savings.isSet());

  const ProgramRun transfer = runProgramOnRunDay(folder.path(), "1\n7\n");
  EXPECT_EQ(transfer.output,
            screens::session({screens::currentView(screens::row("1", "01/15/07", "Pay", "t", "5000"), "5000") +
                              wrapMessage("The transfer is recorded and will be completed at the next start: "
                                          "savings.txt could not be replaced yet: Operation not permitted.\n \n")}));
  const std::string currentAfter = withProgramLineEnds(
      "1 01/15/07 Pay t 5000\n2 " + stamps::ledgerDate(stamps::runDay()) + " Trans A -2000\n" + screens::emptyLedger);
  const std::string savingsAfter =
      withProgramLineEnds("1 " + stamps::ledgerDate(stamps::runDay()) + " Trans A 2000\n" + screens::emptyLedger);
  EXPECT_EQ(folder.read("current.txt"), currentAfter);
  EXPECT_EQ(folder.read("savings.txt"), screens::emptyLedger);
  EXPECT_EQ(folder.read("savings.txt.new"), savingsAfter);
  const auto entry = [](const std::string& name, const std::string& text) {
    return withProgramLineEnds(name + " " + std::to_string(text.size()) + " " + checksumText(checksumOf(text)) + "\n");
  };
  // The record of changes is the change's last file, waiting with savings.txt.
  EXPECT_EQ(folder.read("accounts.pending"),
            withProgramLineEnds("accounts.pending 2\n") + entry("current.txt", currentAfter) +
                entry("savings.txt", savingsAfter) + entry("accounts.history", folder.read("accounts.history.new")));

  // Still not replaceable: the start says what waits; the view shows the files as they are.
  const ProgramRun waiting = runProgramOnRunDay(folder.path(), "1\n7\n");
  EXPECT_EQ(waiting.output,
            screens::start(0) +
                wrapMessage("savings.txt could not be replaced by its waiting new version: Operation not permitted.\n"
                            "That change is recorded in accounts.pending and will be completed at the next start; "
                            "until then savings.txt is not changed and no transfer is made.\n") +
                screens::menu() +
                screens::currentView(screens::row("1", "01/15/07", "Pay", "t", "5000") +
                                         screens::row("2", stamps::ledgerDate(stamps::runDay()), "Trans", "A", "-2000"),
                                     "3000") +
                screens::menu() + screens::closing());
  EXPECT_EQ(folder.read("savings.txt.new"), savingsAfter);

  savings.release();
  const ProgramRun finished = runProgramOnRunDay(folder.path(), "7\n");
  EXPECT_EQ(finished.output, screens::start(0) + screens::menu() + screens::closing());
  EXPECT_EQ(folder.read("current.txt"), currentAfter);
  EXPECT_EQ(folder.read("savings.txt"), savingsAfter);
  EXPECT_EQ(folder.listing(), "accounts.history\n" + plainListing);
}

}  // namespace
