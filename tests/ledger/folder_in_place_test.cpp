// A folder where the program expects one of its files is a problem that
// names the file, whether the file is read or replaced, and the folder stays
// as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "files/file_replace.h"
#include "ledger/monthly_list.h"
#include "ledger/transaction_ledger.h"
#include "support/storage_fixture.h"

namespace {

struct FolderCase {
  const char* name;
  const char* file;
  // Reads or replaces the file at the path.
  std::function<std::optional<FileProblem>(Disk& disk, const std::string& path)> use;
  std::string what;
};

// Reads the file with `load`, which must give no records, and tells its problem.
template <typename Load, typename Records>
std::optional<FileProblem> readNoRecords(Load (*load)(Disk&, const std::string&), Records Load::*records, Disk& disk,
                                         const std::string& path) {
  const Load loaded = load(disk, path);
  EXPECT_TRUE((loaded.*records).empty());
  return loaded.problem;
}

class FolderInPlace : public StorageTest {};

TEST_F(FolderInPlace, AFolderInPlaceOfTheFileIsAProblem) {
  const FolderCase cases[] = {
      {"the ledger, read", "current.txt",
       [](Disk& disk, const std::string& path) { return readNoRecords(loadLedger, &LedgerLoad::records, disk, path); },
       "could not be read: it is a folder"},
      {"the monthly list, read", "monthtrans.txt",
       [](Disk& disk, const std::string& path) {
         return readNoRecords(loadMonthlyList, &MonthlyListLoad::records, disk, path);
       },
       "could not be read: it is a folder"},
      {"a file, replaced", "current.txt",
       [](Disk& disk, const std::string& path) {
         return replaceFile(disk, path, "1 03/05/07 food t -12.5\n0 00/00/00 none n 0  \n").asOptional();
       },
       "could not be saved: Is a directory"},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = pathOf(c.file);
    std::filesystem::create_directory(path);
    folder.write(std::string(c.file) + "/inside", "kept");

    const std::optional<FileProblem> problem = c.use(host.disk, path);

    ASSERT_EQ(problemText(problem), path + "|0|" + c.what);
    EXPECT_EQ(problem->describe(), path + " " + c.what);
    EXPECT_EQ(folder.read(std::string(c.file) + "/inside"), "kept");
    EXPECT_EQ(folder.listing(), std::string(c.file) + "\n");
    std::filesystem::remove_all(path);
  }
}

}  // namespace
