#include "support/date_stamps.h"

#include "support/expected_screens.h"

namespace stamps {

namespace {

std::string twoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) + static_cast<char>('0' + value % 10);
}

// Months since January of the year 2000, from today's MM/DD/YY text.
int todayMonthIndex() {
  const std::string text = screens::todayText();
  return std::stoi(text.substr(6, 2)) * 12 + std::stoi(text.substr(0, 2)) - 1;
}

}  // namespace

std::string today() {
  const std::string text = screens::todayText();
  return text.substr(0, 2) + ' ' + text.substr(3, 2) + ' ' + text.substr(6, 2);
}

std::string monthsAgo(int months, int day) {
  const int index = todayMonthIndex() - months;
  return twoDigits(index % 12 + 1) + ' ' + twoDigits(day) + ' ' + twoDigits(index / 12 % 100);
}

int currentMonth() { return todayMonthIndex() % 12 + 1; }

}  // namespace stamps
