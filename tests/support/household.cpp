#include "support/household.h"

#include "support/account_screens.h"
#include "support/expected_screens.h"

void Household::SetUp() { given(screens::emptyLedger, screens::emptyLedger); }

void Household::given(std::string_view current, std::string_view savings) const {
  folder.write("current.txt", current);
  folder.write("savings.txt", savings);
  folder.write("monthtrans.txt", screens::emptyMonthlyList);
}

void Household::expectLedgers(std::string_view current, std::string_view savings) const {
  EXPECT_EQ(folder.read("current.txt"), current);
  EXPECT_EQ(folder.read("savings.txt"), savings);
  EXPECT_EQ(folder.read("monthtrans.txt"), screens::emptyMonthlyList);
  EXPECT_EQ(folder.read("today.txt"), screens::todayStamp());
  EXPECT_EQ(folder.read("datestor.txt"), screens::todayStamp());
  EXPECT_EQ(folder.listing(), "current.txt\ndatestor.txt\nmonthtrans.txt\nsavings.txt\ntoday.txt\n");
}
