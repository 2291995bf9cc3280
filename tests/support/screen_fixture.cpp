#include "support/screen_fixture.h"

namespace {

CalendarDate fixedToday{2027, 1, 31};

CalendarDate fixedDate() { return fixedToday; }

}  // namespace

void ScreenTest::SetUp() {
  previousFolder_ = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  fixToday(CalendarDate{2027, 1, 31});
  setDateSource(fixedDate);
}

void ScreenTest::TearDown() {
  setDateSource(nullptr);
  std::filesystem::current_path(previousFolder_);
}

void ScreenTest::type(std::string_view answers) {
  in.str(std::string(answers));
  in.clear();
}

void ScreenTest::fixToday(CalendarDate date) { fixedToday = date; }
