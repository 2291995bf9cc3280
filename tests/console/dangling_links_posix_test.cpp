// A data file, or accounts.pending, that is a symbolic link into a folder
// that is not there (a network or USB folder that is not mounted, its mount
// point empty or gone) is a file that cannot be read, never a missing one:
// each thing that needs it is refused, naming the link and where it leads,
// every file and the stamp stay as they are, and nothing is ever created
// through the link.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "report/report.h"
#include "support/account_screens.h"
#include "support/date_stamps.h"
#include "support/screen_fixture.h"
#include "terminal/message.h"

namespace {

namespace fs = std::filesystem;

const std::string kCurrent = screens::ledgerFile("1 01/15/27 pay t 3150\n");  // a view moves 200
const std::string kSavings = screens::ledgerFile("1 01/02/27 open A 500\n");
const std::string kList = "1 STO A -450\n" + screens::emptyMonthlyList;
const std::string kTwoMonthsAgo = "11 30 26";  // today is 31 January 2027

enum class Action { startDueToPost, view, add, monthlyAdd, report };

struct LinkCase {
  const char* name;
  const char* link;  // the name that is a link into the missing folder
  Action action;
  bool mountPointThere = false;  // the folder is there but empty, as an unmounted mount point
};

const LinkCase kLinkCases[] = {
    {"CurrentAtAStart", "current.txt", Action::startDueToPost},
    {"CurrentAtAStartIntoAnEmptyMountPoint", "current.txt", Action::startDueToPost, true},
    {"MonthlyListAtAStart", "monthtrans.txt", Action::startDueToPost},
    {"LastStartAtAStart", "datestor.txt", Action::startDueToPost},
    {"LastStartAtAStartIntoAnEmptyMountPoint", "datestor.txt", Action::startDueToPost, true},
    {"TodayAtAStart", "today.txt", Action::startDueToPost},
    {"PendingListAtAStart", "accounts.pending", Action::startDueToPost},
    {"CurrentAtAView", "current.txt", Action::view},
    {"SavingsAtAView", "savings.txt", Action::view},
    {"SavingsAtAViewIntoAnEmptyMountPoint", "savings.txt", Action::view, true},
    {"PendingListAtAView", "accounts.pending", Action::view},
    {"CurrentAtAnAdd", "current.txt", Action::add},
    {"PendingListAtAnAdd", "accounts.pending", Action::add},
    {"MonthlyListAtAMonthlyAdd", "monthtrans.txt", Action::monthlyAdd},
    {"PendingListAtAMonthlyAdd", "accounts.pending", Action::monthlyAdd},
    {"CurrentAtTheReport", "current.txt", Action::report},
    {"PendingListAtTheReport", "accounts.pending", Action::report},
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class DanglingLink : public ScreenTest, public ::testing::WithParamInterface<LinkCase> {
 protected:
  // The household, each file a plain one but the link's.
  void lay(const LinkCase& c) {
    const bool dueToPost = c.action == Action::startDueToPost;
    files_ = {{"current.txt", kCurrent},
              {"savings.txt", kSavings},
              {"monthtrans.txt", kList},
              {"datestor.txt", dueToPost ? kTwoMonthsAgo : todayStamp()},
              {"today.txt", todayStamp()}};
    for (const auto& [name, text] : files_)
      if (name != c.link) folder.write(name, text);
    if (c.mountPointThere) fs::create_directory("nas");
    fs::create_symlink(target(c), c.link);
  }

  static std::string target(const LinkCase& c) { return std::string("nas/") + c.link; }

  // What the run showed, its line breaks taken out, so that a wrapped message reads whole.
  std::string act(const LinkCase& c) {
    std::string shown;
    switch (c.action) {
      case Action::startDueToPost: shown = run("7\n").output; break;
      case Action::view: shown = run("1\n7\n").output; break;
      case Action::add: shown = run("3\nfood\nt\n-5\n7\n").output; break;
      case Action::monthlyAdd: shown = run("4\n-20\n7\n").output; break;
      case Action::report: {
        std::ostringstream reportOut, reportErrors;
        // A list that leads nowhere may hide half a change: no grid is printed.
        const bool noGrid = c.link == std::string("current.txt") || c.link == std::string("accounts.pending");
        EXPECT_EQ(runReport(host.disk, {}, reportOut, reportErrors), noGrid ? 1 : 0);
        shown = reportErrors.str();
        break;
      }
    }
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    return shown;
  }

  void expectNothingChanged(const LinkCase& c) {
    for (const auto& [name, text] : files_) {
      if (name == c.link) continue;
      SCOPED_TRACE(name);
      EXPECT_EQ(folder.read(name), text);
    }
    EXPECT_TRUE(fs::is_symlink(c.link));
    EXPECT_EQ(fs::read_symlink(c.link), target(c));
    if (c.mountPointThere)
      EXPECT_TRUE(fs::is_empty("nas"));
    else
      EXPECT_FALSE(fs::exists(fs::symlink_status("nas")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(std::string(c.link) + ".new")));
  }

 private:
  std::map<std::string, std::string> files_;
};

TEST_P(DanglingLink, IsNamedWithWhereItLeadsAndChangesNothing) {
  const LinkCase& c = GetParam();
  lay(c);

  const std::string shown = act(c);

  EXPECT_NE(shown.find(std::string(c.link) + " is a link to " + target(c) + ", which is not there"), std::string::npos)
      << shown;
  expectNothingChanged(c);
}

INSTANTIATE_TEST_SUITE_P(Files, DanglingLink, ::testing::ValuesIn(kLinkCases),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// The screens in full: a view whose ledger is a link into a folder that is
// not there shows the reason in place of the table, and a start whose
// today.txt is such a link says so in place of the month count.
class DanglingLinkScreens : public ScreenTest {};

TEST_F(DanglingLinkScreens, AViewAndAStartSayWhatIsNotThere) {
  folder.write("savings.txt", kSavings);
  folder.write("monthtrans.txt", kList);
  folder.write("datestor.txt", kTwoMonthsAgo);
  fs::create_symlink("../nas/current.txt", "current.txt");
  fs::create_symlink("../nas/today.txt", "today.txt");

  const ProgramRun run = this->run("1\n7\n");

  EXPECT_EQ(run.output, screens::loading() + "\n" +
                            wrapMessage("today.txt is a link to ../nas/today.txt, which is not there.\nNo monthly "
                                        "transactions were posted, and the date of the last start is kept.\n") +
                            screens::menu() + "Current Account: \n" +
                            wrapMessage("current.txt is a link to ../nas/current.txt, which is not there.\n") +
                            "No transfer to or from savings was made.\n" + screens::menu() + screens::closing());
  EXPECT_EQ(folder.read("datestor.txt"), kTwoMonthsAgo);
  EXPECT_FALSE(fs::exists(fs::symlink_status("../nas")));
}

// A link that leads somewhere is followed as before: the file it leads to is
// replaced in its own folder, and the link stays a link.
TEST_F(DanglingLinkScreens, ALinkThatLeadsToAFileIsFollowed) {
  fs::create_directory("nas");
  folder.write("nas/current.txt", kCurrent);
  folder.write("savings.txt", kSavings);
  folder.write("monthtrans.txt", kList);
  fs::create_symlink("nas/current.txt", "current.txt");

  const ProgramRun run = this->run("1\n7\n");

  EXPECT_EQ(run.output, screens::session({screens::currentView(screens::rowsOf("1 01/15/27 pay t 3150\n"), "3150") +
                                          screens::transferredTo(200)}));
  EXPECT_TRUE(fs::is_symlink("current.txt"));
  EXPECT_EQ(folder.read("nas/current.txt"),
            screens::ledgerFile("1 01/15/27 pay t 3150\n2 " + todayText() + " Trans A -200\n"));
}

// A link counts as one of the accounts' files, whether or not it leads
// anywhere: a start whose only file is such a link is not a new household.
TEST_F(DanglingLinkScreens, ALinkIsNotAFolderWithoutAccounts) {
  fs::create_symlink("nas/savings.txt", "savings.txt");

  const ProgramRun run = this->run("7\n");

  EXPECT_EQ(run.output, screens::start(0) + screens::menu() + screens::closing());
  EXPECT_FALSE(fs::exists(fs::symlink_status("nas")));
}

}  // namespace
