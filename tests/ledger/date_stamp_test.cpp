#include "ledger/date_stamp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "ledger/local_date.h"
#include "ledger/today.h"
#include "support/storage_fixture.h"

namespace {

CalendarDate fifthOfMarch2007() { return CalendarDate{2007, 3, 5}; }

// "month day year" as read, or "none".
std::string stampText(const std::optional<DateStamp>& stamp) {
  if (!stamp) return "none";
  return std::to_string(stamp->month) + " " + std::to_string(stamp->day) + " " + std::to_string(stamp->year);
}

// The same for a file: "missing", the problem, or the stamp as above.
std::string stampText(const DateStampRead& read) {
  if (read.missing) return "missing";
  if (read.problem) return problemText(read.problem);
  return stampText(read.stamp);
}

class DateStampFile : public StorageTest {
 protected:
  void SetUp() override { host.today = fifthOfMarch2007; }
  const std::string path = pathOf("datestor.txt");
};

TEST_F(DateStampFile, TodayIsTheFixedDateAsMonthDayYear) { EXPECT_EQ(todayDateText(host.today), "03/05/07"); }

TEST_F(DateStampFile, WritesTodayAsEightCharactersWithoutLineEndAndReadsItBack) {
  ASSERT_EQ(problemText(writeDateStamp(host.disk, path, fifthOfMarch2007())), "no problem");
  EXPECT_EQ(folder.read("datestor.txt"), "03 05 07");
  EXPECT_EQ(stampText(readDateStamp(host.disk, path)), "3 5 7");
  EXPECT_EQ(folder.listing(), "datestor.txt\n");
}

TEST_F(DateStampFile, RewritesAnOlderStamp) {
  folder.write("datestor.txt", "12 31 06 and more");
  ASSERT_EQ(problemText(writeDateStamp(host.disk, path, fifthOfMarch2007())), "no problem");
  EXPECT_EQ(folder.read("datestor.txt"), "03 05 07");
}

// Only a missing file is missing: one that cannot be read is a problem, and
// one that reads but holds no stamp is neither.
TEST_F(DateStampFile, MissingUnreadableAndEmptyStampsAreToldApart) {
  EXPECT_EQ(stampText(readDateStamp(host.disk, path)), "missing");
  folder.write("datestor.txt", "");
  EXPECT_EQ(stampText(readDateStamp(host.disk, path)), "none");
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_EQ(stampText(readDateStamp(host.disk, path)), path + "|0|could not be read: it is a folder");
}

// A stamp is a few bytes: only its start is read, so a huge file costs
// nothing, and a word that runs on past the part read is not taken whole.
TEST_F(DateStampFile, OnlyTheFirstFewBytesAreRead) {
  const struct {
    std::string text;
    const char* read;
  } cases[] = {
      {"03 05 07 " + std::string(1 << 20, 'x'), "3 5 7"},
      {"03 05 07" + std::string(56, ' ') + "9", "3 5 7"},
      {"03 05 " + std::string(200, '7'), "none"},
      {std::string(100, ' ') + "03 05 07", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    folder.write("datestor.txt", c.text);
    EXPECT_EQ(stampText(readDateStamp(host.disk, path)), c.read);
  }
}

struct StampCase {
  const char* text;
  const char* read;
};

const StampCase kStampCases[] = {
    {"03 05 07", "3 5 7"},
    {"08 09 07", "8 9 7"},
    {"12 31 99", "12 31 99"},
    {"01 01 00", "1 1 0"},
    {"03 05 07\n", "3 5 7"},
    {"\r\n 3\t5   007 \r\n", "3 5 7"},
    {"03 05 07 whatever follows", "3 5 7"},
    {"\xEF\xBB\xBF"
     "03 05 07",
     "3 5 7"},
    {"\xEF\xBB\xBF"
     "\xEF\xBB\xBF"
     "03 05 07",
     "none"},
    {"", "none"},
    {"03 05", "none"},
    {"03", "none"},
    {"03/05/07", "none"},
    {"13 05 07", "none"},
    {"00 05 07", "none"},
    {"-3 05 07", "none"},
    {"03 05 2007", "none"},
    {"03 05 -07", "none"},
    {"ab 05 07", "none"},
    {"03 xx 07", "none"},
    {"03 05 ab", "none"},
    {"3.5 05 07", "none"},
};

TEST(DateStampText, ReadsMonthDayAndYearOrNothing) {
  for (const StampCase& c : kStampCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(stampText(parseDateStamp(c.text)), c.read);
  }
}

TEST(DateText, IsTwoDigitsEachWithLeadingZeros) {
  EXPECT_EQ(dateText({2007, 3, 5}), "03/05/07");
  EXPECT_EQ(dateText({1999, 12, 31}), "12/31/99");
  EXPECT_EQ(dateText({2000, 1, 1}), "01/01/00");
  EXPECT_EQ(dateText({2010, 8, 9}), "08/09/10");
}

TEST(DateSource, TheProgramsHostReadsTheLocalCalendar) {
  const Host host = accountsHost();
  // Read the calendar on both sides, in case the day turns over in between.
  const std::string before = dateText(localCalendarDate());
  const std::string today = todayDateText(host.today);
  const std::string after = dateText(localCalendarDate());
  EXPECT_TRUE(today == before || today == after) << today;
}

}  // namespace
