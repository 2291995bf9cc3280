// The program's own messages (everything that is not one of the fixed screen
// texts), each at its longest realistic values, as they reach the screen: no
// line is wider than 79 characters, and no word is split.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "balancing/balance_accounts.h"
#include "console/account_views.h"
#include "console/add_command.h"
#include "console/add_monthly_transaction.h"
#include "console/add_transaction.h"
#include "console/command_line.h"
#include "console/import_command.h"
#include "console/list_command.h"
#include "console/program.h"
#include "console/undo_command.h"
#include "export/export.h"
#include "files/file_replace.h"
#include "files/instance_lock.h"
#include "ledger/local_date.h"
#include "monthly/month_check.h"
#include "monthly/monthly_command.h"
#include "monthly/monthly_posting.h"
#include "report/report.h"
#include "support/account_screens.h"
#include "support/collapsed_spaces.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "support/screen_fixture.h"
#include "support/subcommand_fixture.h"
#include "terminal/change_command.h"
#include "terminal/message.h"
#include "text/shown_text.h"

namespace fs = std::filesystem;

namespace {

// The fixture and its rows name each other: OwnMessages takes OwnMessage as its parameter type,
// and a row's function takes an OwnMessages&. The declaration is enough for the fixture; the
// struct is complete before a test asks for its parameter.
struct OwnMessage;

// A screen run as ScreenTest runs it, with its folder, typed answers,
// console, shown text and run of the whole program open to the rows below, and the links a row puts in
// a file's place.
class OwnMessages : public ScreenTest, public ::testing::WithParamInterface<OwnMessage> {
 public:
  using ScreenTest::console;
  using ScreenTest::folder;
  using ScreenTest::host;
  using ScreenTest::in;
  using ScreenTest::out;
  using ScreenTest::runChangingBetween;
  using ScreenTest::seam;

  // Goes straight to the test's folder and not through the program, so a row can lay files that
  // the program would refuse to write.
  void write(const std::string& name, const std::string& text) const { folder.write(name, text); }
  // `accounts monthly stop N` on a list of these entries.
  void stopMonthly(const std::string& entries, std::string_view number) {
    // The entries come without an end marker, which is added here; a list without one would be
    // reported as damaged before the number was looked at.
    write("monthtrans.txt", entries + screens::emptyMonthlyList);
    const std::string_view arguments[] = {"stop", number};
    // The same stream is given for the output and for the errors, here and in many rows, so that a
    // message is found whichever of the two it is written to.
    monthlyCommand(host, arguments, out, out, {}, makeLockFileOnly);
  }
  // The three data files, with no transaction, for a run of the whole program.
  void household() const {
    // No datestor.txt is laid, so a row that needs a month to be due, such as UndoOfAPosting,
    // writes its own stamp afterwards.
    write("current.txt", screens::emptyLedger);
    write("savings.txt", screens::emptyLedger);
    write("monthtrans.txt", screens::emptyMonthlyList);
  }
  // The file replaced through a link into a folder with a long name, so that
  // every path the file layer names is a word longer than a line.
  // A folder far away that is not there, as a network folder not mounted.
  inline static const std::string nowhere = "/media/someone/household-accounts-shared-with-the-whole-family";
  // The name made a link into that folder.
  void linkNowhere(const std::string& name) const {
#ifdef _WIN32
    // The skip returns from this function only, not from the row that called it: the row runs on,
    // and the test body asks IsSkipped() before it checks anything.
    GTEST_SKIP() << "no symbolic links here";
#endif
    // A symbolic link may be made to a target that does not exist, so the result is a link that is
    // there and leads to nothing, which is not the same as a missing file.
    fs::create_symlink(nowhere + "/" + name, folder.path() / name);
  }
  // The name in the program's folder becomes a link to a real file elsewhere. The file can be read
  // through the link, but each rewrite fails, since the temporary file belongs beside the real one
  // and its name is taken there. A row calls this to reach the message of a failed save with an
  // overlong path in it.
  void linkIntoLongFolder(const std::string& name, const std::string& text) const {
#ifdef _WIN32
    // Symbolic links need rights a Windows user seldom has (and Wine lacks).
    GTEST_SKIP() << "no symbolic links here";
#endif
    const fs::path far = folder.path() / "household-accounts-shared-with-the-whole-family-kept-since-2026-in-sync";
    fs::create_directories(far);
    // The stream is a temporary, so the text is written out and the file closed at the end of this
    // statement, before the link to it is made.
    std::ofstream(far / name) << text;
    fs::create_symlink(far / name, folder.path() / name);
    // A folder with the temporary file's name is in the way of every rewrite.
    fs::create_directories(far / (name + ".new") / "kept");
  }
};

const std::string damagedAmount =
    "1 01/15/07 pay t 100\n2 01/16/07 pay t 12345678901234567890123x\n" + screens::emptyLedger;
// The type has 30 bytes where a ledger allows 9. Messages cut it after 20 characters, to
// "Groceries-and-househ...", so rows that use it expect that form.
const std::string longType = "1 01/15/07 Groceries-and-household-things t -12\n" + screens::emptyLedger;
// One payment of 5000 by t, dated January 2007. The total is high enough for the current view to
// attempt a transfer to savings, which TransferNotMade needs, and the report rows rely on the
// person and the month.
const std::string sound = "1 01/15/07 pay t 5000\n" + screens::emptyLedger;
// The longest reason Windows gives for a file it cannot replace.
const std::string windowsReason = "The process cannot access the file because it is being used by another process";

// One row of the table and one test: show brings the message about and leaves it in the fixture's
// out, and words is what must then be found there. Words may be a part of the message only; the
// width check still covers every line that was shown, apart from the fixed texts.
struct OwnMessage {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::function<void(OwnMessages&)> show;
  // The message as the program words it, before wrapping: it must reach
  // the screen whole.
  std::string words;
};

// A problem built by hand, with a long path and a long reason. The flag chooses the advice that
// follows it: with true the change is said to be recorded in accounts.pending, with false the user
// is told to see what the file holds and remove it.
FileProblem longProblem(bool recorded) {
  return FileProblem{"/home/someone/household-accounts-shared-with-the-whole-family/savings.txt", 0,
                     "could not be replaced yet: " + windowsReason, recorded};
}

// These refusals come from the system and are hard to bring about in a test, so the result is made
// up and handed straight to the function that words it. RefusedStart covers an obstacle that a
// test can really lay.
InstanceLockResult lockRefusal(LockObstacle obstacle) {
  return InstanceLockResult{InstanceLock::unavailable, obstacle, windowsReason};
}

// The table is built once, at the first call, and returned by reference. Its functions capture
// nothing: each works on the fixture it is handed, and since GoogleTest makes a new fixture for
// each test, a row must lay whatever files it needs and cannot count on an earlier one.
const std::vector<OwnMessage>& ownMessages() {
  static const std::vector<OwnMessage> messages = {
      {"DamagedCurrentView",
       [](OwnMessages& s) {
         // The sound first line can still be shown, but the total is not to be relied on, so the
         // view adds that no transfer is made until the file is mended.
         s.write("current.txt", damagedAmount);
         viewCurrentAccount(s.console, s.host);
       },
       "Warning: current.txt is damaged at line 2: the amount \"12345678901234567890...\" is not a number. Only the "
       "transactions before it are shown.\nNo transfer to or from savings is made until current.txt is mended."},
      {"DamagedSavingsView",
       [](OwnMessages& s) {
         // The damage is in the first line, so there is no earlier transaction left to show.
         s.write("savings.txt", longType);
         viewSavingsAccount(s.console, s.host);
       },
       "Warning: savings.txt is damaged at line 1: the type \"Groceries-and-househ...\" is longer than 9 "
       "bytes. Only the transactions before it are shown."},
      {"DamagedListing",
       [](OwnMessages& s) {
         // Only the start of the warning is looked for; the lines after it are still measured for
         // width.
         s.write("current.txt", damagedAmount);
         listPersonTransactions(s.console, s.host, Person::wife);
       },
       "Warning: current.txt is damaged at line 2"},
      {"AddToDamagedLedger",
       [](OwnMessages& s) {
         // No answers are typed: the damage must be reported without them, not after the user has
         // filled in a transaction that cannot be saved.
         s.write("current.txt", damagedAmount);
         addTransaction(s.console, s.host);
       },
       "current.txt is damaged at line 2: the amount \"12345678901234567890...\" is not a number. No transaction "
       "can be added until it is mended."},
      {"TypeTooLong",
       [](OwnMessages& s) {
         // The type has 23 bytes where 9 are allowed. Neither a person nor an amount follows, so
         // the type must be refused on its own.
         s.in.str("Groceries-and-household\n");
         addTransaction(s.console, s.host);
       },
       "The type of payment can be at most 9 bytes in the file (an accented letter may take two); the transaction was "
       "not added."},
      {"WhoTooLong",
       [](OwnMessages& s) {
         // "Tobrin" has 6 bytes and the ledger's field holds 4. The type before it is valid, so
         // the refusal can only be about the person.
         s.in.str("food Tobrin\n");
         addTransaction(s.console, s.host);
       },
       "Who made the payment can be at most 4 bytes in the file (an accented letter may take two); the transaction was "
       "not added."},
      {"ControlCharacter",
       [](OwnMessages& s) {
         // The escape ends at 1b because the "o" after it is not a hexadecimal digit, so the word
         // is f, o, Esc, o, d. A letter from a to f in that place would have become part of the
         // escape.
         s.in.str("fo\x1bod\n");
         addTransaction(s.console, s.host);
       },
       "The type of payment cannot hold a control character, such as Esc; the transaction was not added."},
      {"AmountNotANumber",
       [](OwnMessages& s) {
         // The 12 in front must not be taken as the amount with the rest dropped: the whole word
         // has to be a number.
         s.in.str("food t 12abc\n");
         addTransaction(s.console, s.host);
       },
       "The amount must be a number, such as 12.50 or -45; the transaction was not added."},
      {"CurrentChangedWhileTyping",
       [](OwnMessages& s) {
         s.household();
         // The first text is typed, the function then changes the ledger behind the program's
         // back, and the second text supplies the amount and ends the session. Saving at that
         // point would overwrite the payment of 5000 that arrived in between, so the addition is
         // refused.
         s.runChangingBetween(
             "3\nfood t ", [&] { s.write("current.txt", sound); }, "-5\n7\n");
       },
       "current.txt changed while the answers were typed; the transaction was not added."},
      {"TransactionNotSaved",
       [](OwnMessages& s) {
         // The expected words begin at the file's name, because the path in front of it depends on
         // the test's temporary folder. That path is also the single long word that may pass the
         // line width.
         s.linkIntoLongFolder("current.txt", screens::emptyLedger);
         s.in.str("food t -5\n");
         addTransaction(s.console, s.host);
       },
       "current.txt.new is in the way and could not be removed: Is a directory; the transaction was not "
       "added."},
      {"MonthlyAmountNotANumber",
       [](OwnMessages& s) {
         // A decimal comma is refused outright; reading up to the comma would have recorded 1
         // where 1.50 was meant.
         s.in.str("1,50\n");
         addMonthlyTransaction(s.console, s.host);
       },
       "The amount must be a number, such as 12.50 or -45; the monthly transaction was not added."},
      {"AddToDamagedMonthlyList",
       [](OwnMessages& s) {
         // As with the ledger, the unreadable amount is reported without an answer being typed,
         // since no answer could be saved.
         s.write("monthtrans.txt", "1 STO A 12345678901234567890123x\n" + screens::emptyMonthlyList);
         addMonthlyTransaction(s.console, s.host);
       },
       "monthtrans.txt is damaged at line 1: the amount \"12345678901234567890...\" is not a number. No monthly "
       "transaction can be added until it is mended."},
      {"MonthlyListChangedWhileTyping",
       [](OwnMessages& s) {
         s.household();
         // The list goes from empty to one entry after selection 4 and before the amount. A new
         // entry made from the earlier reading would drop the one that came in between.
         s.runChangingBetween(
             "4\n", [&] { s.write("monthtrans.txt", "1 STO A 5\n" + screens::emptyMonthlyList); }, "-450\n7\n");
       },
       "monthtrans.txt changed while the answer was typed; the monthly transaction was not added."},
      {"MonthlyNotSaved",
       [](OwnMessages& s) {
         s.linkIntoLongFolder("monthtrans.txt", screens::emptyMonthlyList);
         s.in.str("-450\n");
         addMonthlyTransaction(s.console, s.host);
       },
       "monthtrans.txt.new is in the way and could not be removed: Is a directory; the monthly transaction "
       "was not added."},
      {"TransferNotMade",
       [](OwnMessages& s) {
         // The 5000 in current.txt calls for a transfer, which has to change both files. Only
         // savings.txt is blocked, so the message names that file although the view is of the
         // current account.
         s.write("current.txt", sound);
         s.linkIntoLongFolder("savings.txt", screens::emptyLedger);
         viewCurrentAccount(s.console, s.host);
       },
       "savings.txt.new is in the way and could not be removed: Is a directory."},
      {"MonthlyPostingsNotAdded",
       [](OwnMessages& s) {
         // The list itself is an ordinary file and readable; what fails is writing its entry into
         // current.txt. The message therefore promises the postings for the next start.
         s.write("monthtrans.txt", "1 STO A -450\n" + screens::emptyMonthlyList);
         s.linkIntoLongFolder("current.txt", screens::emptyLedger);
         postMonthlyTransactions(s.console, s.host, 11, CalendarDate{2027, 12, 31});
       },
       "current.txt.new is in the way and could not be removed: Is a directory. The monthly transactions were "
       "not added; they will be added at the next start."},
      {"LastStartNotRecorded",
       [](OwnMessages& s) {
         // Only the stamp of the last start is blocked here. It is written directly with given
         // dates, so the row does not depend on the day the test is run.
         s.linkIntoLongFolder("datestor.txt", "01 01 27");
         storeLastOpenedDate(s.console, s.host, DateStamp{1, 1, 27}, CalendarDate{2027, 12, 31});
       },
       "datestor.txt.new is in the way and could not be removed: Is a directory."},
      {"RefusedStart",
       [](OwnMessages& s) {
         // A folder with the lock's name cannot serve as the lock file. Without the lock a second
         // copy could write to the same files, so the program refuses to start and returns 1.
         fs::create_directory(s.folder.path() / "accounts.lock");
         EXPECT_EQ(startProgram(s.console, s.host), 1);
       },
       "The accounts cannot be opened safely: accounts.lock is a folder, so a second copy could not be kept out.\n"
       "Move that folder away, then start again. Nothing was changed."},
      {"LockNotCreated",
       [](OwnMessages& s) {
         // The expected words leave out what stands in front of the obstacle. The three lock rows
         // differ only in the obstacle, which picks "created", "opened" or "locked" in the
         // message.
         showMessage(s.out, defaultCharset(),
                     lockUnavailableMessage(instanceLockPath, lockRefusal(LockObstacle::cannotCreate)));
       },
       "could not be created: " + windowsReason + ", so a second copy could not be kept out."},
      {"LockNotOpened",
       [](OwnMessages& s) {
         showMessage(s.out, defaultCharset(),
                     lockUnavailableMessage(instanceLockPath, lockRefusal(LockObstacle::cannotOpen)));
       },
       "could not be opened: " + windowsReason + ", so a second copy could not be kept out."},
      {"LockRefused",
       [](OwnMessages& s) {
         showMessage(s.out, defaultCharset(),
                     lockUnavailableMessage(instanceLockPath, lockRefusal(LockObstacle::cannotLock)));
       },
       "could not be locked: " + windowsReason + ", so a second copy could not be kept out."},
      {"LinkLeadingNowhere",
       [](OwnMessages& s) {
         // A ledger that is simply missing counts as an empty one. A link whose target is away
         // must not: the household's books may be there, so the view names the target and makes no
         // transfer.
         s.linkNowhere("current.txt");
         viewCurrentAccount(s.console, s.host);
       },
       "current.txt is a link to " + OwnMessages::nowhere +
           "/current.txt, which is not there.\nNo transfer to or from "
           "savings was made."},
      {"TodayLinkLeadingNowhere",
       [](OwnMessages& s) {
         // The check stops before it posts anything and keeps the last start's date, so the months
         // still due are not lost and can be posted once the target is back.
         s.linkNowhere("today.txt");
         runMonthCheck(s.console, s.host);
       },
       "today.txt is a link to " + OwnMessages::nowhere +
           "/today.txt, which is not there.\nNo monthly transactions were posted, and the date of the last start is "
           "kept."},
      {"ReportWithAListLeadingNowhere",
       [](OwnMessages& s) {
         s.write("current.txt", sound);
         s.linkNowhere("accounts.pending");
         // The report itself goes to a stream of its own, so that only the messages are searched
         // and measured.
         std::ostringstream grid;
         runReport(s.host.disk, {}, grid, s.out);
       },
       "accounts report: accounts.pending is a link to " + OwnMessages::nowhere +
           "/accounts.pending, which is not there; while it is, the program changes no file and a change of two "
           "files may wait there, so nothing was reported. Start the program once it is there again, which "
           "finishes the change."},
      {"TotalBeyondTransfers",
       [](OwnMessages& s) {
         // Each amount can be held on its own, and it is their sum, 6e38, that is beyond what a
         // transfer can bring back. The file is sound line by line, so this is told apart from
         // damage.
         s.write("current.txt", "1 01/15/07 win t 3e+038\n2 01/16/07 win t 3e+038\n" + screens::emptyLedger);
         viewCurrentAccount(s.console, s.host);
       },
       "No transfer to or from savings was made: the total is too large for a transfer to bring it back. Mend the "
       "amounts at fault in current.txt by hand (see \"Correct a mistake\" in the README)."},
      {"AmountTooLarge",
       [](OwnMessages& s) {
         // Above the 3e+038 that the row before this one reads from a file without complaint; this
         // amount is too large on its own.
         s.in.str("food t 1e39\n");
         addTransaction(s.console, s.host);
       },
       "The amount is too large to hold; the transaction was not added."},
      {"AmountTooSmall",
       [](OwnMessages& s) {
         // Rounded to what can be held, this would become 0, and a payment of nothing would be
         // recorded without a word.
         s.in.str("food t 1e-50\n");
         addTransaction(s.console, s.host);
       },
       "The amount is too small to hold (it would be kept as 0); the transaction was not added."},
      {"AmountTooSmallInAFile",
       [](OwnMessages& s) {
         // The same amount that is refused when typed counts as damage when it stands in a file,
         // and the line is not read as a payment of 0.
         s.write("current.txt", "1 01/15/07 win t 1e-50\n" + screens::emptyLedger);
         viewCurrentAccount(s.console, s.host);
       },
       "current.txt is damaged at line 1: the amount \"1e-50\" is too small to keep. Only the transactions before "
       "it are shown."},
      {"HeldLockRemoved",
       [](OwnMessages& s) {
         // The description of a lock problem has no ending of its own; a caller adds what was not
         // done. The row adds one such ending, so that the sentence is measured at its full
         // length.
         showMessage(s.out, defaultCharset(),
                     heldLockProblem(instanceLockPath, LockNamed::removed).describe() +
                         "; the monthly transaction was not added.\n");
       },
       "accounts.lock was removed while the accounts were open, so another copy may have started and be writing; "
       "close this window and start again; the monthly transaction was not added."},
      {"HeldLockReplaced",
       [](OwnMessages& s) {
         showMessage(s.out, defaultCharset(),
                     heldLockProblem(instanceLockPath, LockNamed::replaced).describe() +
                         "; the monthly transaction was not added.\n");
       },
       "accounts.lock was replaced while the accounts were open, so another copy may have started and be writing; "
       "close this window and start again; the monthly transaction was not added."},
      {"HeldLockNotLookedAt",
       [](OwnMessages& s) {
         // Here the system's reason is part of the message, so the longest one is passed in. Not
         // being able to look at the lock is treated like losing it: nothing is added.
         showMessage(s.out, defaultCharset(),
                     heldLockProblem(instanceLockPath, LockNamed::cannotCheck, windowsReason).describe() +
                         "; the monthly transaction was not added.\n");
       },
       "accounts.lock could not be looked at to make sure that no other copy holds the accounts: " + windowsReason +
           "; the monthly transaction was not added."},
      {"MonthlyAmountTooLarge",
       [](OwnMessages& s) {
         // The size is judged without regard to the sign, so a large payment out is refused like a
         // large sum coming in.
         s.in.str("-1e39\n");
         addMonthlyTransaction(s.console, s.host);
       },
       "The amount is too large to hold; the monthly transaction was not added."},
      {"AmountRecordedAtSixDigits",
       [](OwnMessages& s) {
         s.household();
         // Eight digits stand before the point, so six significant ones cannot write the amount
         // out in full: 12345678.9 is rounded to 1.23457 times ten to the seventh. The type fills
         // its 9 bytes exactly.
         s.in.str("groceries tom -12345678.9012345\n");
         addTransaction(s.console, s.host);
       },
       "The amount -12345678.9012345 is recorded as -1.23457e+007: the files keep six significant digits."},
      {"MonthlyAmountRecordedAtSixDigits",
       [](OwnMessages& s) {
         s.household();
         // Zeros after the point are not significant digits: the amount is 1.23456789 times ten to
         // the minus fifth, kept as -1.23457e-005. It is small, but not so small that it would
         // become 0.
         s.in.str("-0.0000123456789012\n");
         addMonthlyTransaction(s.console, s.host);
       },
       "The amount -0.0000123456789012 is recorded as -1.23457e-005: the files keep six significant digits."},
      {"NumberTooLarge",
       [](OwnMessages& s) {
         // The number is above 2147483647, the largest 32-bit int, so the line is damaged although
         // everything else in it is sound.
         s.write("current.txt", "99999999999 01/15/07 win t 3\n" + screens::emptyLedger);
         viewCurrentAccount(s.console, s.host);
       },
       "current.txt is damaged at line 1: the number \"99999999999\" is too large. Only the transactions before "
       "it are shown."},
      {"CurrentViewWithoutClosingLine",
       [](OwnMessages& s) {
         // Both lines are sound and only the end marker is missing. The damage is placed at the
         // last line, 2, and unlike with an unreadable line all the transactions held are shown.
         // The file may have been cut short, so no transfer is made on its total.
         s.write("current.txt", "1 01/15/07 pay t 100\n2 01/16/07 pay t 12345678\n");
         viewCurrentAccount(s.console, s.host);
       },
       "Warning: current.txt is damaged at line 2: the file ends without its closing line \"0 00/00/00 none n 0\". "
       "The transactions it holds are shown. End the program and mend it: copy it back from a backup if it was cut "
       "short, or else add the closing line as its last line.\nNo transfer to or from savings is made until "
       "current.txt is mended."},
      {"SavingsViewWithTextAfterTheClosingLine",
       [](OwnMessages& s) {
         s.write("savings.txt", sound + "2 05/06/27 food w -9\n");
         viewSavingsAccount(s.console, s.host);
       },
       "Warning: savings.txt is damaged at line 3: text follows the closing line. Only the transactions before the "
       "closing line are shown. End the program and mend it: move the lines after the closing line to before it."},
      {"ReportWithoutClosingLine",
       [](OwnMessages& s) {
         // A report has no transfer to hold back, so it counts what the file holds and only warns,
         // giving the same advice as the view.
         s.write("current.txt", "1 01/15/07 pay t 100\n");
         runReport(s.host.disk, {}, s.out, s.out);
       },
       "Warning: current.txt is damaged at line 1: the file ends without its closing line \"0 00/00/00 none n 0\". "
       "The transactions it holds are counted. End the program and mend it: copy it back from a backup if it was "
       "cut short, or else add the closing line as its last line."},
      {"MonthlyAddToAListWithoutClosingLine",
       [](OwnMessages& s) {
         // New entries go in front of the closing line, and a list without one may have lost
         // entries at its end, so nothing is added. A list that is missing altogether is taken as
         // empty instead.
         s.write("monthtrans.txt", "1 STO A -450\n");
         addMonthlyTransaction(s.console, s.host);
       },
       "monthtrans.txt is damaged at line 1: the file ends without its closing line \"0 none n 0\". No monthly "
       "transaction can be added until it is mended."},
      {"LastStartLaterThanToday",
       [](OwnMessages& s) {
         // The two-digit year 99 is read as 2099, so this is the latest day a stamp can name and
         // lies after the day of the test.
         s.write("datestor.txt", "12 31 99");
         runMonthCheck(s.console, s.host);
       },
       "The last start, 12/31/99, is later than today, " + ScreenTest::todayText() +
           ": check the computer's clock; if it is right, mend datestor.txt (see the README)."},
      {"NoAccountsFound",
       [](OwnMessages& s) {
         // The notice is worded from a made-up path, since the folder a test really runs in may
         // have a short name.
         showMessage(s.out, defaultCharset(),
                     noAccountsNotice("/home/someone/household-accounts-shared-with-the-whole-family"));
       },
       "No accounts were found in /home/someone/household-accounts-shared-with-the-whole-family, so a new household "
       "starts here: see \"Quick start\" in the README."},
      {"UnfinishedChangeRecorded",
       [](OwnMessages& s) { showMessage(s.out, defaultCharset(), unfinishedChangeNotice(longProblem(true))); },
       longProblem(true).describe() + ".\nThat change is recorded in accounts.pending"},
      {"UnfinishedChangeNotUsed",
       [](OwnMessages& s) { showMessage(s.out, defaultCharset(), unfinishedChangeNotice(longProblem(false))); },
       longProblem(false).describe() + ".\nNothing was done with it; see what it holds and remove it."},
      {"PendingListIsAFolder",
       [](OwnMessages& s) {
         // A folder in place of the list cannot be read, so it is not known whether a change waits
         // there.
         fs::create_directory(s.folder.path() / "accounts.pending");
         const std::optional<FileProblem> problem = finishPendingReplacements(s.host.disk).asOptional();
         // Ends the row if no problem is reported, so that the empty optional is not read on the
         // next line.
         ASSERT_TRUE(problem);
         showMessage(s.out, defaultCharset(), unfinishedChangeNotice(*problem));
       },
       "accounts.pending could not be read: it is a folder.\nNothing was done with it; see what it holds and remove "
       "it."},
      {"ReportOfADamagedLedger",
       [](OwnMessages& s) {
         // The ledger's only transaction is the damaged one, so the report has nothing to count
         // and the warning carries the whole explanation.
         s.write("current.txt", longType);
         runReport(s.host.disk, {}, s.out, s.out);
       },
       "Warning: current.txt is damaged at line 1: the type \"Groceries-and-househ...\" is longer than 9 bytes. "
       "Only the transactions before it are counted."},
      {"ReportOfNobody",
       [](OwnMessages& s) {
         s.write("current.txt", sound);
         // The only payment in the ledger was made by t, so asking for w leaves nothing to report
         // although the file is sound.
         const std::string_view arguments[] = {"--who", "w", "--account", "current"};
         runReport(s.host.disk, arguments, s.out, s.out);
       },
       "accounts report: current.txt holds no dated transactions of that person to report."},
      {"ReportOfAWindowBeyondTheLedger",
       [](OwnMessages& s) {
         s.write("current.txt", sound);
         // The ledger's only month is January 2007. A window that opens in December 2099 starts
         // after it ends, and the message names both limits.
         const std::string_view arguments[] = {"--from", "2099-12"};
         runReport(s.host.disk, arguments, s.out, s.out);
       },
       "accounts report: no month lies between 2099-12 and 2007-01."},
      {"ReportChartOfALongAmount",
       [](OwnMessages& s) {
         // The widest amount whose grid still fits a line: its chart's heading does not.
         s.write("current.txt", "1 01/15/27 gift t 1e+028\n" + screens::emptyLedger);
         // The heading writes the amount of a full bar out in digits, 1 and 28 zeros, and not with
         // an exponent, which is what makes it too long for a line.
         const std::string_view arguments[] = {"--chart"};
         runReport(s.host.disk, arguments, s.out, s.out);
       },
       "Money out (#) and in (=) by month; a full bar is 10000000000000000000000000000.00."},
      {"AddOfADayBeyondTheYears",
       [](OwnMessages& s) {
         // The files keep the last two digits of a year, so 2100 would be written as 00 and read
         // back as 2000. This is the first day past the range.
         const std::string_view arguments[] = {"--date", "2100-01-01", "food", "t", "1"};
         runAdd(s.host, arguments, s.out, s.out, {});
       },
       "accounts add: --date \"2100-01-01\" is not within 2000 to 2099, the years the files' two-digit years "
       "hold. accounts add --help shows how it is used."},
      {"AddOfAWordWithASpace",
       [](OwnMessages& s) {
         // A quoted argument can hold spaces, which an answer typed on the screen cannot, because
         // the spaces separate the answers. The ledger's fields are separated by spaces too, so
         // the word would be read back as several fields.
         const std::string_view arguments[] = {"Groceries and more", "t", "1"};
         runAdd(s.host, arguments, s.out, s.out, {});
       },
       "accounts add: The type of payment must be one word, without spaces; the transaction was not added."},
      {"AddToADamagedLedger",
       [](OwnMessages& s) {
         s.write("current.txt", longType);
         // These arguments are valid in themselves, so it is the damaged ledger and nothing else
         // that stops the addition.
         const std::string_view arguments[] = {"Interest", "A", "1"};
         addCommand(s.host, arguments, s.out, s.out, {}, makeLockFileOnly);
       },
       "accounts add: current.txt is damaged at line 1: the type \"Groceries-and-househ...\" is longer than 9 "
       "bytes. No transaction can be added until it is mended."},
      {"AddWhileAListThatIsNotOursWaits",
       [](OwnMessages& s) {
         // The text is not a list the program writes. The command must neither carry it out nor
         // remove it, and it must not add its transaction while the file is there.
         s.write("accounts.pending", "a list of someone else's files\n");
         const std::string_view arguments[] = {"Interest", "A", "1"};
         addCommand(s.host, arguments, s.out, s.out, {}, makeLockFileOnly);
       },
       "Nothing was done with accounts.pending and nothing was changed; see what it holds and remove it."},
      {"UndoShowsAChangeOfTheLongestName",
       [](OwnMessages& s) {
         s.write("current.txt", screens::emptyLedger);
         // A type of 9 bytes and an amount of six significant digits are the widest the ledger
         // keeps unchanged.
         const std::string_view add[] = {"Groceries", "A", "-12345.6"};
         addCommand(s.host, add, s.out, s.out, {}, makeLockFileOnly);
         // Empties the screen, so that only the undo is searched and measured and not the message
         // of the addition before it.
         s.out.str("");
         // An empty stream stands for a user who answers nothing. Without --yes the command then
         // only shows what it would take away and says how to do it.
         std::istringstream answers;
         undoCommand(s.host, {}, s.out, s.out, {}, answers, makeLockFileOnly);
       },
       "current.txt: 1 line taken away: 1 01/31/27 Groceries A -12345.6 Nothing was taken back: accounts undo "
       "--yes takes it back."},
      {"UndoOfAPosting",
       [](OwnMessages& s) {
         s.household();
         s.write("monthtrans.txt", "1 STO A -450\n" + screens::emptyMonthlyList);
         // The stamp puts the last start in November 2026, so the next start finds a month due and
         // posts the standing entry.
         s.write("datestor.txt", "11 30 26");
         // Nothing is changed in between here; the call serves only to run the whole program once,
         // so that the start makes and records its posting.
         s.runChangingBetween(
             "7\n", [] {}, "");
         s.out.str("");
         std::istringstream answers;
         // With --yes the posting is taken back without a question. The stamp of the last start is
         // not moved back with it, which is why the months still count as posted.
         const std::string_view yes[] = {"--yes"};
         undoCommand(s.host, yes, s.out, s.out, {}, answers, makeLockFileOnly);
       },
       "Taken back: the monthly posting of a start. The months stay counted as posted: they will not be posted "
       "again. Nothing more is recorded to take back."},
      {"UndoAfterAHandEdit",
       [](OwnMessages& s) {
         s.write("current.txt", screens::emptyLedger);
         const std::string_view add[] = {"food", "t", "-1"};
         addCommand(s.host, add, s.out, s.out, {}, makeLockFileOnly);
         // This puts the ledger back to what it was before the addition, but not to what the
         // addition left. The undo compares with the latter, so it sees a change by another hand
         // and takes nothing back.
         s.write("current.txt", screens::emptyLedger);
         std::istringstream answers;
         undoCommand(s.host, {}, s.out, s.out, {}, answers, makeLockFileOnly);
       },
       "accounts undo: current.txt was changed since the last change the program made to it; nothing was taken "
       "back."},
      {"UndoOfADamagedRecord",
       [](OwnMessages& s) {
         // A first line with nothing after it: the checksum and the layout cannot agree, so the
         // record is not used to rewrite any ledger.
         s.write("accounts.history", "accounts.history 1\n");
         std::istringstream answers;
         undoCommand(s.host, {}, s.out, s.out, {}, answers, makeLockFileOnly);
       },
       "accounts undo: accounts.history is damaged: it is not the record of changes the program wrote (its "
       "checksum or its layout does not agree); nothing was taken back."},
      {"UndoOfNothing",
       [](OwnMessages& s) {
         // The test's folder has no record of changes yet, which is an ordinary state and not an
         // error.
         std::istringstream answers;
         undoCommand(s.host, {}, s.out, s.out, {}, answers, makeLockFileOnly);
       },
       "Nothing to take back."},
      {"AChangeRecordedInTheWaitingList",
       [](OwnMessages& s) {
         // The problem and its ending are joined here and wrapped directly. The problem is marked
         // as recorded, so the ending speaks of completion at the next start.
         s.out << wrapMessage(longProblem(true).describe() + afterFailedChange(longProblem(true), ""));
       },
       "; the change is recorded in accounts.pending and will be completed at the next start."},
      {"MonthlyStopOfOneOfTwo", [](OwnMessages& s) { s.stopMonthly("1 STO A -450\n2 Pay t 1800\n", "1"); },
       "The one left is number 1."},
      {"MonthlyStopOfNone", [](OwnMessages& s) { s.stopMonthly("1 STO A -450\n", "2147483647"); },
       "accounts monthly: there is no entry 2147483647: monthtrans.txt holds 1 entry; nothing was stopped."},
      {"MonthlyAddOfALongWhoCode",
       [](OwnMessages& s) {
         // The code has 2 bytes. The monthly list allows only 1, while a ledger allows 4, so the
         // limit in the message differs from the one in WhoTooLong.
         const std::string_view arguments[] = {"add", "Rent", "tw", "-450"};
         monthlyCommand(s.host, arguments, s.out, s.out, {}, makeLockFileOnly);
       },
       "accounts monthly: Who made the payment can be at most 1 byte in the file (an accented letter may take "
       "two); the monthly transaction was not added."},
      {"MonthlyListOfNone", [](OwnMessages& s) { runMonthly(s.host, {}, s.out, s.out, {}); },
       "There are no standing monthly transactions in monthtrans.txt."},
      {"ListWithUndatedTransactions",
       [](OwnMessages& s) {
         // Neither date exists in a calendar, so it cannot be said whether the lines fall inside
         // the window. They are left out and counted in a note, not treated as damage.
         s.write("current.txt", "1 13/45/27 food t -1\n2 99/99/99 food t -2\n" + screens::emptyLedger);
         const std::string_view arguments[] = {"--from", "2027-01"};
         runList(s.host.disk, arguments, s.out, s.out);
       },
       "Note: 2 transactions without a calendar date are left out."},
      {"ImportOfAMissingStatement",
       [](OwnMessages& s) {
         // The argument array holds only a view of this text, so the string needs a name and must
         // outlive the call; a temporary would be gone before the command read it.
         static const std::string statement = OwnMessages::nowhere + "/statement-2027-01.csv";
         const std::string_view arguments[] = {statement, "--rules", "bank.rules"};
         runImport(s.host, arguments, s.out, s.out, {});
       },
       "accounts import: there is no statement \"" + OwnMessages::nowhere.substr(0, 20) +
           "...\". Nothing was imported."},
      {"ImportWithADamagedRecord",
       [](OwnMessages& s) {
         s.household();
         s.write("bank.rules", "skip 1\nfields date,description,amount\ntype food\nwho t\n");
         s.write("bank.csv", "Date,Text,Amount\n2027-01-10,Bakery,-3.20\n");
         s.write("accounts.imported", "accounts imported rows, version 1\ncurrent code A1\tcurrent.txt\t1\n");
         const std::string_view arguments[] = {"bank.csv", "--rules", "bank.rules"};
         runImport(s.host, arguments, s.out, s.out, {});
       },
       "accounts import: accounts.imported is damaged at line 2: it is cut short: its last line is not its checksum "
       "line. The record of imported rows is never guessed at: restore it from a backup. Nothing was imported."},
      {"ImportWhoseRecordCouldNotBeReplacedYet",
       [](OwnMessages& s) {
         s.household();
         s.write("bank.rules", "skip 1\nfields date,description,amount\ntype food\nwho t\n");
         s.write("bank.csv", "Date,Text,Amount\n2027-01-10,Bakery,-3.20\n");
         // The failure is armed only when the rename of accounts.imported is about to happen, so
         // the steps before it succeed. By then the change is listed in accounts.pending, and a
         // start can complete it; a failure at the first step gives the other message, in the next
         // row.
         s.seam.beforeStep = [&s](const StepRecord& step) {
           if (step.step == FileStep::rename && step.target == "accounts.imported")
             s.seam.failStepNumber(StepKind::change, 1);
         };
         const std::string_view arguments[] = {"bank.csv", "--rules", "bank.rules", "--commit"};
         importCommand(s.host, arguments, s.out, s.out, {}, makeLockFileOnly);
       },
       "The import is recorded in accounts.pending and is completed at the next start."},
      {"ImportThatCouldNotBeWritten",
       [](OwnMessages& s) {
         s.household();
         s.write("bank.rules", "skip 1\nfields date,description,amount\ntype food\nwho t\n");
         s.write("bank.csv", "Date,Text,Amount\n2027-01-10,Bakery,-3.20\n");
         // The very first step of the change fails, before anything is recorded for a later start,
         // so the message can say that nothing was imported.
         s.seam.failStepNumber(StepKind::change, 1);
         const std::string_view arguments[] = {"bank.csv", "--rules", "bank.rules", "--commit"};
         importCommand(s.host, arguments, s.out, s.out, {}, makeLockFileOnly);
       },
       "; nothing was imported."},
      {"ImportOfANearMatch",
       [](OwnMessages& s) {
         // The amounts are equal, -3.2 and -3.20, and the dates are two days apart: close enough
         // to be the same payment, but not certain. The statement holds its row twice and the
         // books only once, and the expected message names row 1 alone.
         s.write("current.txt", screens::ledgerFile("1 01/12/27 food t -3.2\n"));
         s.write("bank.rules", "skip 1\nfields date,description,amount\ntype food\nwho t\n");
         s.write("bank.csv", "Date,Text,Amount\n2027-01-10,Bakery,-3.20\n2027-01-10,Bakery,-3.20\n");
         const std::string_view arguments[] = {"bank.csv", "--rules", "bank.rules"};
         runImport(s.host, arguments, s.out, s.out, {});
       },
       "Row 1 may repeat a line already in the books and is not written: --also ROW,... adds a row all the same, "
       "--same ROW,... records it as that line."},
      {"ImportOfUntypedRowsAndABalance",
       [](OwnMessages& s) {
         s.write("current.txt", screens::ledgerFile("1 01/12/27 food t -3.2\n"));
         // There is no who line here, so the row cannot be completed and is never written. The
         // fourth field gives the bank's balance to compare with the books.
         s.write("bank.rules", "skip 1\nfields date,description,amount,balance\ntype food\n");
         // The ledger's only payment is dated January 12, after the balance of January 10, so the
         // books' total then is 0.00, and 0.00 less 1000000.01 gives the -1000000.01 in the
         // message.
         s.write("bank.csv", "Date,Text,Amount,Balance\n2027-01-10,Bakery,-3.20,1000000.01\n");
         const std::string_view arguments[] = {"bank.csv", "--rules", "bank.rules"};
         runImport(s.host, arguments, s.out, s.out, {});
       },
       "Row 1 has no type or no who-code and is never written: the rules give them (type WORD, who WORD). The "
       "bank's balance of current on 2027-01-10 is 1000000.01; the books' total then is 0.00: they differ by "
       "-1000000.01."},
      {"MemoryRanOut",
       [](OwnMessages& s) {
         // The notice is worded directly, so the test does not have to use up the memory.
         showMessage(s.out, defaultCharset(), memoryRanOutNotice("current.txt and monthtrans.txt"));
       },
       "There is not enough memory to hold current.txt and monthtrans.txt, so the program ends. Every file is "
       "whole, as it was or as the last change left it; a change recorded in accounts.pending is completed at the "
       "next start."},
      {"Usage", [](OwnMessages& s) { s.out << usageText({}); }, "More: man accounts, and the README"},
      {"UnknownArgument",
       [](OwnMessages& s) {
         const std::string_view argument = "--household=/home/someone/accounts";
         // The span covers this one variable as a list of one argument. The message shows the
         // first 20 characters of it, "--household=/home/so", and then "...".
         answerCommandLine(s.host, std::span(&argument, 1), {}, s.out, s.out);
       },
       "accounts takes no arguments: \"--household=/home/so...\" is not understood."},
      {"ExportOfADamagedLedger",
       [](OwnMessages& s) {
         // A view shows the transactions before the damage, but an export that left some out could
         // pass for the whole books, so nothing is written at all.
         s.write("current.txt", longType);
         runExport(s.host.disk, {}, s.out, s.out);
       },
       "accounts export: current.txt is damaged at line 1: the type \"Groceries-and-househ...\" is longer than 9 "
       "bytes. Nothing was exported."},
      {"ExportNotes",
       [](OwnMessages& s) {
         // February 30 is no calendar date, so the first line becomes a comment. The two transfer
         // halves have no partner in savings, and each is counted as unpaired.
         s.write("current.txt",
                 "1 02/30/27 food t 1\n2 01/01/27 Trans A 1\n3 01/01/27 Trans A 1\n" + screens::emptyLedger);
         // The journal goes to a stream of its own, which leaves only the notes to be searched and
         // measured.
         std::ostringstream journal;
         runExport(s.host.disk, {}, journal, s.out);
       },
       "Note: 2 unpaired transfer halves go to equity:unpaired transfers.\nNote: 1 transaction without a calendar "
       "date is left as a comment."},
      {"ExportOfAChangeCutShort",
       [](OwnMessages& s) {
         // The list is laid but nobody holds the lock, so no running copy can be about to finish
         // the change. The export says so at once and does not wait.
         s.write(pendingReplacementsPath, "accounts.pending 2\ncurrent.txt 12 0123456789abcdef\n");
         std::ostringstream journal;
         runExport(s.host.disk, {}, journal, s.out);
       },
       "accounts export: a change of two files waits in accounts.pending, cut short: no copy of the program is "
       "running to finish it, so nothing was exported. Start the program once, which finishes the change (or says "
       "what stands in its way), then try again."},
      {"ExportOfAChangeNotFinished",
       [](OwnMessages& s) {
         s.write(pendingReplacementsPath, "accounts.pending 2\n");
         // The test holds the lock itself, which to the export looks like a menu in another
         // window. That is the difference from the row before: now waiting makes sense, and the
         // message comes only when the patience is used up.
         ASSERT_EQ(lockInstance(s.host.disk, instanceLockPath).state, InstanceLock::taken);
         std::ostringstream journal;
         runExport(s.host.disk, {}, journal, s.out);
       },
       "accounts export: a change of two files still waited in accounts.pending after 5 seconds, while the program "
       "runs in another window, so nothing was exported. Try again in a moment; if it still waits, end the "
       "program in that window and start it once, which finishes the change (or says what stands in its way)."},
      {"ExportOfAFileThatKeptChanging",
       [](OwnMessages& s) {
         s.write("current.txt", sound);
         // The counter is kept inside the function from one call to the next, so each opening
         // finds a ledger with a different number. No two looks at the file agree, and the export
         // gives up.
         s.seam.beforeStep = [&s, count = 0](const StepRecord& step) mutable {
           if (step.step == FileStep::open && step.path == "current.txt")
             s.write("current.txt", std::to_string(++count) + " 01/15/07 pay t 1\n" + screens::emptyLedger);
         };
         std::ostringstream journal;
         runExport(s.host.disk, {}, journal, s.out);
       },
       "accounts export: current.txt changed while it was read, each time for 5 seconds, so nothing was "
       "exported. Try again when nothing else is writing to it."},
      {"ExportUnknownOption",
       [](OwnMessages& s) {
         const std::string_view argument = "--household=/home/someone/accounts";
         runExport(s.host.disk, std::span(&argument, 1), s.out, s.out);
       },
       "accounts export: unknown option \"--household=/home/so...\" (see --help)"},
      {"ExportRefusedCurrency",
       [](OwnMessages& s) {
         // Beancount's currencies are written in capital letters, so "euro" would make a file that
         // it cannot read.
         const std::vector<std::string_view> arguments = {"--beancount", "--commodity", "euro"};
         runExport(s.host.disk, arguments, s.out, s.out);
       },
       "accounts export: Beancount takes no such currency (see accounts export --help)"},
      {"ExportTimeUnitCommodity",
       [](OwnMessages& s) {
         // Ledger reads an amount followed by m as minutes, so this commodity would change the
         // meaning of the sums.
         const std::vector<std::string_view> arguments = {"--commodity", "m"};
         runExport(s.host.disk, arguments, s.out, s.out);
       },
       "accounts export: --commodity takes no h, m or s: Ledger reads them as time"},
      {"ChangeMadeOutputNotWritten",
       [](OwnMessages& s) {
         // Standard output on a full disk: every write fails with ENOSPC.
         struct FullDisk : std::streambuf {
           // The buffer has no room of its own, so each character written ends up here. Returning
           // eof makes the stream fail, and errno is set first so that the reason can be named.
           int_type overflow(int_type) override {
             errno = ENOSPC;
             return traits_type::eof();
           }
         } full;
         const Subcommand changing[] = {{"add", runAdd, "add", true}};
         // The program's real standard streams are used, so their buffers are exchanged for the
         // length of the call: the output goes to the full disk and the errors to the searched
         // screen.
         std::streambuf* const shown = std::cout.rdbuf(&full);
         std::streambuf* const said = std::cerr.rdbuf(s.out.rdbuf());
         const std::vector<std::string_view> arguments = {"add", "food", "t", "-45.50"};
         const auto status = answerOnStandardStreams(s.host, arguments, changing, Charset::utf8);
         // Both buffers are put back before anything is checked. The full disk is a local object,
         // and std::cout must not point to it once the row has ended.
         std::cout.rdbuf(shown);
         std::cerr.rdbuf(said);
         // The status speaks of the change and not of the output. A caller told of a failure might
         // run the command again and add the payment twice.
         EXPECT_EQ(status, 0);
       },
       // The system's words for the failure are its own (Windows has none for
       // ENOSPC): the message is found by what follows them.
       "The change is made all the same (exit status 0)."},
      {"ExportOutputNotWritten",
       [](OwnMessages& s) {
         std::ostringstream broken;
         // A stream in this state takes nothing that is written to it, as when the output's disk
         // is full or its reader has gone.
         broken.setstate(std::ios::badbit);
         runExport(s.host.disk, {}, broken, s.out);
       },
       "accounts export: the output could not be written whole, so it is not the household's books."},
  };
  return messages;
}

TEST_P(OwnMessages, FitEightyColumnsWithNoWordSplit) {
  const OwnMessage& message = GetParam();
  message.show(*this);
  // The row runs on after a skip and may have shown something else or nothing, so its output is
  // not judged.
  if (IsSkipped()) return;
  const std::string shown = out.str();

  // Runs of spaces and line ends count as one space on both sides, so it does not matter where the
  // message was wrapped. A word split across two lines would hold a space it does not have in
  // words, and the search would fail; this is the check that no word is split.
  EXPECT_NE(collapsedSpaces(shown).find(collapsedSpaces(message.words)), std::string::npos) << shown;
  std::istringstream lines(shown);
  for (std::string line; std::getline(lines, line);) {
    // Fixed texts are never wrapped: a transfer's message, and the prompts,
    // which share a line when the answers are not echoed.
    if (line.find(" has been transfered ") != std::string::npos || line.starts_with("insert ")) continue;
    // A line without a space is one word, such as the path of a file, and may be as long as it
    // must be. Breaking it would make the path useless to copy.
    const bool oneLongWord = line.find(' ') == std::string::npos;
    if (!oneLongWord) {
      // The width is counted in columns on the screen and not in bytes, since an accented letter
      // may take two bytes and still one column.
      EXPECT_LE(shownColumns(line), messageWidth) << line;
    }
  }
}

// Each row is listed as a test under its own name, so a message that grows too wide is found from
// the name of the failed test.
INSTANTIATE_TEST_SUITE_P(AtTheirLongest, OwnMessages, ::testing::ValuesIn(ownMessages()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
