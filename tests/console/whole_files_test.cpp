// Files of records that are not whole, through the whole program in the test
// process: current.txt, savings.txt or monthtrans.txt cut between records
// (as a copy or a sync half-way through leaves it), empty (the remains of a
// crash while it was written in place) or with a line after its closing line
// (as `echo ... >> current.txt` adds one). Each is shown with a warning that
// names it, says what is wrong and how to mend it; no transfer, add, monthly
// add or posting rewrites it, and every file stays exactly as it was.
#include <gtest/gtest.h>

#include <string>

#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/household.h"
#include "support/program_runner.h"
#include "terminal/message.h"

namespace {

enum class NotWhole { cutBetweenRecords, empty, lineAfterClosingLine };

const NotWhole kNotWhole[] = {NotWhole::cutBetweenRecords, NotWhole::empty, NotWhole::lineAfterClosingLine};

const char* nameOf(NotWhole kind) {
  switch (kind) {
    case NotWhole::cutBetweenRecords: return "cut between records";
    case NotWhole::empty: return "empty";
    case NotWhole::lineAfterClosingLine: return "a line after the closing line";
  }
  return "";
}

// A file of two records that is not whole in the given way.
struct RecordFile {
  std::string name;
  std::string first;
  std::string second;
  std::string closingLine;
};

const RecordFile kCurrent{"current.txt", "1 01/15/07 pay t 3150\n", "2 01/16/07 food w -50\n", screens::emptyLedger};
const RecordFile kSavings{"savings.txt", "1 01/15/07 pay t 3150\n", "2 01/16/07 food w -50\n", screens::emptyLedger};
const RecordFile kList{"monthtrans.txt", "1 STO A -450\n", "2 STO A -35.5\n", screens::emptyMonthlyList};

std::string textOf(const RecordFile& file, NotWhole kind) {
  switch (kind) {
    case NotWhole::cutBetweenRecords: return file.first + file.second;
    case NotWhole::empty: return "";
    case NotWhole::lineAfterClosingLine: return file.first + file.closingLine + file.second;
  }
  return "";
}

// How the file is described wherever the program names it.
std::string problemOf(const RecordFile& file, NotWhole kind) {
  const std::string closing = file.closingLine.substr(0, file.closingLine.find("  "));
  switch (kind) {
    case NotWhole::cutBetweenRecords:
      return file.name + " is damaged at line 2: the file ends without its closing line \"" + closing + "\"";
    case NotWhole::empty:
      return file.name + " is damaged at line 1: the file ends without its closing line \"" + closing + "\"";
    case NotWhole::lineAfterClosingLine: return file.name + " is damaged at line 3: text follows the closing line";
  }
  return "";
}

// A view's warning about the file.
std::string warningOf(const RecordFile& file, NotWhole kind) {
  const std::string mend =
      kind == NotWhole::lineAfterClosingLine
          ? "Only the transactions before the closing line are shown. End the program and mend it: move the lines "
            "after the closing line to before it."
          : "The transactions it holds are shown. End the program and mend it: copy it back from a backup if it was "
            "cut short, or else add the closing line as its last line.";
  return wrapMessage("Warning: " + problemOf(file, kind) + ". " + mend + "\n");
}

// A ledger's view of the records the file holds before any closing line.
std::string ledgerView(std::string (*view)(const std::string&, std::string_view), NotWhole kind) {
  const std::string pay = screens::row("1", "01/15/07", "pay", "t", "3150");
  switch (kind) {
    case NotWhole::cutBetweenRecords: return view(pay + screens::row("2", "01/16/07", "food", "w", "-50"), "3100");
    case NotWhole::empty: return view("", "0");
    case NotWhole::lineAfterClosingLine: return view(pay, "3150");
  }
  return "";
}

const std::string kWholeCurrent = screens::ledgerFile("1 01/15/07 pay t 3150\n");
const std::string kWholeList = "1 STO A -450\n" + screens::emptyMonthlyList;
// Two months before the fixed today, 31 January 2027.
const std::string kTwoMonthsAgo = "11 10 26";
const std::string kNotPosted = ". The monthly transactions were not added; they will be added at the next start.\n";

class WholeFiles : public HouseholdScreen {
 protected:
  // A start two months after the last one that posts nothing, for the problem.
  ProgramRun startThatWouldPost() {
    folder.write("datestor.txt", kTwoMonthsAgo);
    return run("7\n");
  }
  std::string failedStart(const std::string& problem) {
    return screens::start(2) + wrapMessage(problem + kNotPosted) + screens::menu() + screens::closing();
  }

  // `recorded`: whether a change was recorded for undo beside them.
  void expectFiles(const std::string& current, const std::string& savings, const std::string& list,
                   const std::string& lastOpened, bool recorded = true) {
    EXPECT_EQ(folder.read("current.txt"), current);
    EXPECT_EQ(folder.read("savings.txt"), savings);
    EXPECT_EQ(folder.read("monthtrans.txt"), list);
    EXPECT_EQ(folder.read("datestor.txt"), lastOpened);
    EXPECT_EQ(folder.listing(), recorded ? screens::programFilesWithHistory : screens::programFiles);
  }
};

// Its total would move money to savings; an add and the posting would
// rewrite it. A monthly add only reads it, and adds to the list.
TEST_F(WholeFiles, ACurrentAccountThatIsNotWholeIsShownAndNeverRewritten) {
  for (const NotWhole kind : kNotWhole) {
    SCOPED_TRACE(nameOf(kind));
    const std::string current = textOf(kCurrent, kind);
    given(current, screens::emptyLedger);
    folder.write("monthtrans.txt", kWholeList);
    folder.write("datestor.txt", todayStamp());

    const ProgramRun shown = run("1\n3\n6\n4\n-450\n7\n");

    const std::string warning = warningOf(kCurrent, kind);
    const std::string holder = kind == NotWhole::empty
                                   ? screens::holderListing("", "0")
                                   : screens::holderListing(screens::rowsOf(kCurrent.first), "3150");
    EXPECT_EQ(shown.output,
              screens::session(
                  {ledgerView(screens::currentView, kind) + warning +
                       "No transfer to or from savings is made until current.txt is mended.\n",
                   wrapMessage(problemOf(kCurrent, kind) + ". No transaction can be added until it is mended.\n"),
                   holder + warning, screens::amountPrompt + "\n"}));
    EXPECT_EQ(shown.exitStatus, 1);
    const std::string listAfter = withProgramLineEnds("1 STO A -450\n2 STO A -450\n" + screens::emptyMonthlyList);
    expectFiles(current, screens::emptyLedger, listAfter, todayStamp());

    const ProgramRun started = startThatWouldPost();

    EXPECT_EQ(started.output, failedStart(problemOf(kCurrent, kind)));
    expectFiles(current, screens::emptyLedger, listAfter, kTwoMonthsAgo);
  }
}

// A current account of 3150 would move 200 into it.
TEST_F(WholeFiles, ASavingsAccountThatIsNotWholeTakesNoTransfer) {
  for (const NotWhole kind : kNotWhole) {
    SCOPED_TRACE(nameOf(kind));
    const std::string savings = textOf(kSavings, kind);
    given(kWholeCurrent, savings);

    const ProgramRun shown = run("1\n2\n7\n");

    EXPECT_EQ(shown.output,
              screens::session({screens::currentView(screens::row("1", "01/15/07", "pay", "t", "3150"), "3150") +
                                    wrapMessage("No transfer was made: " + problemOf(kSavings, kind) + ".\n \n"),
                                ledgerView(screens::savingsView, kind) + warningOf(kSavings, kind)}));
    expectLedgers(kWholeCurrent, savings);
  }
}

TEST_F(WholeFiles, AMonthlyListThatIsNotWholeIsNeitherAddedToNorPosted) {
  for (const NotWhole kind : kNotWhole) {
    SCOPED_TRACE(nameOf(kind));
    const std::string list = textOf(kList, kind);
    given(kWholeCurrent, screens::emptyLedger);
    folder.write("monthtrans.txt", list);
    folder.write("datestor.txt", todayStamp());

    const ProgramRun shown = run("4\n7\n");

    EXPECT_EQ(
        shown.output,
        screens::session({wrapMessage(problemOf(kList, kind) + ". No monthly transaction can be added until it is "
                                                               "mended.\n")}));
    expectFiles(kWholeCurrent, screens::emptyLedger, list, todayStamp(), false);

    const ProgramRun started = startThatWouldPost();

    EXPECT_EQ(started.output, failedStart(problemOf(kList, kind)));
    expectFiles(kWholeCurrent, screens::emptyLedger, list, kTwoMonthsAgo, false);
  }
}

}  // namespace
