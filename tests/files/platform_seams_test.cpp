// The parts of the program that ask the operating system: replacing a file,
// reading one while it is replaced, and today's local date. They run on Linux
// and on Windows alike.
#include <gtest/gtest.h>

#include <array>
#include <iterator>

#include "files/file_read.h"
#include "files/file_replace.h"
#include "files/file_steps.h"
#include "ledger/data_files.h"
#include "ledger/local_date.h"
#include "ledger/today.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "support/replace_whole_files.h"

namespace {

std::string pathIn(const TempFolder& folder, const std::string& name) { return (folder.path() / name).string(); }

TEST(ReplaceFile, ReplacesAnExistingFileWithTheTextInThePlatformsLineEnds) {
  Disk disk = accountsDisk();
  const TempFolder folder;
  folder.write("current.txt", "old text that is longer than the new one\n");
  const std::string text = "1 01/15/07 Trans A -300\n" + screens::emptyLedger;

  EXPECT_EQ(replaceFile(disk, pathIn(folder, "current.txt"), text).asOptional(), std::nullopt);

  EXPECT_EQ(folder.read("current.txt"), withProgramLineEnds(text));
  EXPECT_EQ(folder.listing(), "accounts.history\ncurrent.txt\n");
}

TEST(ReplaceFile, CreatesAMissingFileAndWritesTextWithoutLineEndAsItIs) {
  Disk disk = accountsDisk();
  const TempFolder folder;
  EXPECT_EQ(replaceFile(disk, pathIn(folder, "today.txt"), "03 05 07").asOptional(), std::nullopt);
  EXPECT_EQ(folder.read("today.txt"), "03 05 07");
  EXPECT_EQ(folder.listing(), "today.txt\n");
}

TEST(ReplaceFile, ReplacesSeveralFilesThatBelongTogether) {
  Disk disk = accountsDisk();
  const TempFolder folder;
  folder.write("current.txt", screens::emptyLedger);
  folder.write("savings.txt", screens::emptyLedger);
  const std::array files = {
      FileReplacement{pathIn(folder, "current.txt"), "1 01/15/07 Trans A -300\n" + screens::emptyLedger},
      FileReplacement{pathIn(folder, "savings.txt"), "1 01/15/07 Trans A 300\n" + screens::emptyLedger},
  };

  EXPECT_EQ(replaceFiles(disk, files).asOptional(), std::nullopt);

  EXPECT_EQ(folder.read("current.txt"), withProgramLineEnds(files[0].text));
  EXPECT_EQ(folder.read("savings.txt"), withProgramLineEnds(files[1].text));
  EXPECT_EQ(folder.listing(), "accounts.history\ncurrent.txt\nsavings.txt\n");
}

TEST(ReplaceFile, AFileThatCannotBeWrittenChangesNoneOfItsGroup) {
  Disk disk = accountsDisk();
  const TempFolder folder;
  folder.write("current.txt", screens::emptyLedger);
  const std::string unwritable = pathIn(folder, "missing-folder/savings.txt");
  const std::array files = {
      FileReplacement{pathIn(folder, "current.txt"), "1 01/15/07 Trans A -300\n" + screens::emptyLedger},
      FileReplacement{unwritable, "1 01/15/07 Trans A 300\n" + screens::emptyLedger},
  };

  const auto problem = replaceFiles(disk, files).asOptional();

  ASSERT_NE(problem, std::nullopt);
  EXPECT_EQ(problem->path, unwritable + ".new");
  EXPECT_EQ(problem->line, 0);
#ifdef _WIN32
  // The reason is the system's own text, which depends on the Windows version
  // and its language.
  EXPECT_EQ(problem->what.rfind("could not be created: ", 0), 0u) << problem->what;
  EXPECT_GT(problem->what.size(), std::string("could not be created: ").size());
#else
  EXPECT_EQ(problem->what, "could not be created: No such file or directory");
#endif
  EXPECT_EQ(folder.read("current.txt"), screens::emptyLedger);
  EXPECT_EQ(folder.listing(), "current.txt\n");
}

// A file open for reading, as a report or a view holds it, may be renamed
// and removed by others meanwhile: on Windows it is opened with delete
// sharing. The reader goes on reading the text it opened. (Renaming another
// file over it is a different matter on Windows: MoveFileEx refuses to
// replace a file that is open, whatever its sharing, so a report closes each
// file before it prints.)
TEST(ReadFile, AFileOpenForReadingCanBeRenamedAndRemoved) {
  Disk disk = accountsDisk();
  const TempFolder folder;
  const std::string text = "1 01/15/07 pay t 1500\n" + screens::emptyLedger;
  folder.write("current.txt", text);
  {
    InputFile reading(disk, pathIn(folder, "current.txt"));
    ASSERT_FALSE(reading.missing());
    ASSERT_FALSE(reading.problem()) << reading.problem()->describe();

    const StepResult renamed = renameOver(disk, pathIn(folder, "current.txt"), pathIn(folder, "current.txt.old"));
    EXPECT_TRUE(renamed.done()) << renamed.reason();
    const StepResult removed = removeFile(disk, pathIn(folder, "current.txt.old"));
    EXPECT_TRUE(removed.done()) << removed.reason();

    const std::string read(std::istreambuf_iterator<char>(reading.stream()), {});
    EXPECT_FALSE(reading.problem()) << reading.problem()->describe();
    EXPECT_EQ(read, text);
  }
  EXPECT_EQ(folder.listing(), "");
}

TEST(LocalDate, TodayIsTheLocalCalendarDate) {
  const std::string before = screens::todayText();
  const std::string today = dateText(localCalendarDate());
  const std::string after = screens::todayText();
  // Around midnight the day may turn between the readings.
  EXPECT_TRUE(today == before || today == after) << today;
}

}  // namespace
