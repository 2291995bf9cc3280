#include "ledger/monthly_list.h"

#include "ledger/amount_format.h"
#include "ledger/file_access.h"
#include "ledger/record_fields.h"

namespace {

void appendMonthlyLine(std::string& out, const MonthlyRecord& record) {
  appendInteger(out, record.number);
  out += ' ';
  out += record.type.view();
  out += ' ';
  out += record.who;
  out += ' ';
  appendAmount(out, record.amount);
  out += '\n';
}

}  // namespace

MonthlyListLoad parseMonthlyList(std::string_view text, const std::string& path) {
  MonthlyListLoad result;
  TokenScanner scanner(text);
  RecordFields fields(scanner, path);
  while (true) {
    const auto number = fields.number();
    if (!number) break;
    const auto type = fields.word<9>("type");
    if (!type) break;
    const auto who = fields.character("who-code");
    if (!who) break;
    const auto amount = fields.amount();
    if (!amount) break;
    if (*number == 0) break;
    result.list.push_back(MonthlyRecord{*number, *type, *who, *amount});
  }
  result.problem = fields.takeProblem();
  return result;
}

MonthlyListLoad loadMonthlyList(const std::string& path) {
  FileText file = readFileText(path);
  if (file.problem) return MonthlyListLoad{{}, std::move(file.problem)};
  return parseMonthlyList(file.text, path);
}

std::string monthlyListText(const MonthlyList& list, const MonthlyRecord& newRecord) {
  std::string text;
  for (const MonthlyRecord& record : list) appendMonthlyLine(text, record);
  appendMonthlyLine(text, newRecord);
  text += monthlyEndMarker;
  return text;
}

std::optional<FileProblem> saveMonthlyList(const std::string& path, const MonthlyList& list,
                                           const MonthlyRecord& newRecord) {
  return replaceFile(path, monthlyListText(list, newRecord));
}
