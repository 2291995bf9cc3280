#include "ledger/today.h"

namespace {

void appendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

std::string dateText(CalendarDate date) {
  std::string text;
  appendTwoDigits(text, date.month);
  text += '/';
  appendTwoDigits(text, date.day);
  text += '/';
  appendTwoDigits(text, date.year % 100);
  return text;
}

std::string todayDateText(const DateSource& today) { return dateText(today()); }
