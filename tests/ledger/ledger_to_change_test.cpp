// An add loads the ledger once, keeping the checksum of the bytes it parsed,
// and before saving asks whether the file still holds exactly those bytes:
// any edit is noticed, even one that keeps the size and the time, without
// parsing the file again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/checksum.h"
#include "ledger/data_files.h"
#include "ledger/transaction_ledger.h"
#include "support/program_runner.h"

namespace {

// This is the starting content for the edits below; the same-size edit differs from it in one
// digit, 2500 to 2600.
const std::string ledgerBefore = "1 01/15/07 Pay t 2500\n2 01/16/07 Food w -20\n" + std::string(ledgerEndMarker);

enum class Change { none, write, remove };

// One thing that may happen to the file between loading and asking again. The fields after and
// keepTime count only when the change is a write.
struct Edit {
  const char* name;
  Change change;
  std::string after;  // what is written
  bool keepTime;      // the old time is put back, as cp -p or a restore would
  // This follows from the bytes alone: a rewrite with equal bytes is true with the old time or a
  // new one.
  bool stillAsLoaded;
};

// The table copies ledgerBefore while it is being initialised, so it must stay below that string
// in this file. An extra space after the first number leaves the records equal but not the bytes,
// and so counts as a change.
const Edit edits[] = {
    {"nothing", Change::none, "", false, true},
    {"the same bytes written again, time kept", Change::write, ledgerBefore, true, true},
    {"the same bytes written again, new time", Change::write, ledgerBefore, false, false},
    {"a same-size edit, time kept", Change::write,
     "1 01/15/07 Pay t 2600\n2 01/16/07 Food w -20\n" + std::string(ledgerEndMarker), true, false},
    {"spaces that read the same, time kept", Change::write,
     "1  01/15/07 Pay t 2500\n2 01/16/07 Food w -20\n" + std::string(ledgerEndMarker), true, false},
    {"text after the end marker, time kept", Change::write, ledgerBefore + "x\n", true, false},
    {"a record added, time kept", Change::write,
     "1 01/15/07 Pay t 2500\n2 01/16/07 Food w -20\n3 01/17/07 Rent t -5\n" + std::string(ledgerEndMarker), true,
     false},
    {"removed", Change::remove, "", false, false},
};

TEST(LedgerToChange, NoticesEveryChangeOfTheBytesWhateverTheSizeAndTime) {
  Disk disk = accountsDisk();
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    const TempFolder folder;
    folder.write("current.txt", ledgerBefore);
    const std::string path = (folder.path() / "current.txt").string();
    // The time is set five seconds back so that a later write without keepTime gets a clearly
    // different one, even where file times are coarse. It must be set before the load, so that the
    // load meets the file with this time.
    const auto time = std::filesystem::last_write_time(path) - std::chrono::seconds(5);
    std::filesystem::last_write_time(path, time);
    const LedgerToChange loaded = loadLedgerToChange(disk, path);
    ASSERT_FALSE(loaded.load.problem.has_value());
    ASSERT_EQ(loaded.load.records.size(), 2u);
    // The fingerprint pairs the byte count with the checksum, both taken over the file's raw bytes
    // and not over the parsed records.
    EXPECT_EQ(loaded.fingerprint.content, (ContentFingerprint{ledgerBefore.size(), checksumOf(ledgerBefore)}));

    // Change::none falls through both branches and leaves the file alone.
    if (edit.change == Change::remove) {
      std::filesystem::remove(path);
    } else if (edit.change == Change::write) {
      folder.write("current.txt", edit.after);
      // Writing gives the file a new time, so the old one can only be put back afterwards.
      if (edit.keepTime) std::filesystem::last_write_time(path, time);
    }
    const FileResult<bool> unchanged = ledgerStillAsLoaded(disk, path, loaded);
    // The value is read only once the result is done. A removed file may therefore answer with a
    // done false or with a result that is not done; either passes as changed, but the next line
    // rules out a failure.
    EXPECT_EQ(unchanged.done() && unchanged.value(), edit.stillAsLoaded);
    EXPECT_FALSE(unchanged.failed());
  }
}

// The file written later holds just the end marker and so adds no record either; the answer must
// turn on whether the file exists, not on the records being equally empty.
TEST(LedgerToChange, AMissingLedgerStaysUnchangedOnlyWhileItIsMissing) {
  Disk disk = accountsDisk();
  const TempFolder folder;
  const std::string path = (folder.path() / "current.txt").string();
  const LedgerToChange loaded = loadLedgerToChange(disk, path);
  EXPECT_TRUE(loaded.load.records.empty());
  const FileResult<bool> whileMissing = ledgerStillAsLoaded(disk, path, loaded);
  EXPECT_TRUE(whileMissing.done() && whileMissing.value());
  folder.write("current.txt", std::string(ledgerEndMarker));
  const FileResult<bool> once = ledgerStillAsLoaded(disk, path, loaded);
  EXPECT_FALSE(once.done() && once.value());
  EXPECT_FALSE(once.failed());
}

// What cannot be read now is said, as the readers say it, not taken for a change.
TEST(LedgerToChange, AFolderInPlaceOfTheLedgerIsUnreadableNotChanged) {
  Disk disk = accountsDisk();
  const TempFolder folder;
  folder.write("current.txt", ledgerBefore);
  const std::string path = (folder.path() / "current.txt").string();
  const LedgerToChange loaded = loadLedgerToChange(disk, path);
  // The file has to go first, because a folder cannot be created under a name that a file still
  // holds.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  const FileResult<bool> unchanged = ledgerStillAsLoaded(disk, path, loaded);
  EXPECT_FALSE(unchanged.done() && unchanged.value());
  // This is what sets the folder apart from a removed ledger: there the check does not fail, here
  // it must, and only then is there a problem to describe.
  ASSERT_TRUE(unchanged.failed());
  EXPECT_EQ(unchanged.problem().describe(), path + " could not be read: it is a folder");
}

TEST(LedgerToChange, TheChecksumCoversTheWholeLongFileAsReadInPieces) {
  Disk disk = accountsDisk();
  std::string text;
  // The records alone come to 978,894 bytes: 28 for each line besides its number, and 138,894
  // digits in the numbers.
  for (int i = 1; i <= 30000; ++i) text += std::to_string(i) + " 01/02/07 Groceries t -12.5\n";
  // The tail after the end marker yields no record but belongs to the checksum, so reading must go
  // on to the end of the file after the last record is found.
  text += std::string(ledgerEndMarker) + "what follows the end marker\n";
  const TempFolder folder;
  folder.write("current.txt", text);
  const LedgerToChange loaded = loadLedgerToChange(disk, (folder.path() / "current.txt").string());
  EXPECT_EQ(loaded.load.records.size(), 30000u);
  EXPECT_EQ(loaded.fingerprint.content, (ContentFingerprint{text.size(), checksumOf(text)}));
}

}  // namespace
