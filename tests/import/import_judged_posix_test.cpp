// accounts import judged by hledger: the same UTF-8 statements, read by
// hledger through equivalent rules of its own, give hledger the same sum for
// each type as `accounts report` gives after the import, identical rows,
// quoted separators and a second import of the same statement included.
// hledger must be installed: a missing one fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/import_command.h"
#include "ledger/exact_decimal.h"
#include "report/report.h"
#include "support/subcommand_fixture.h"
#include "support/tool_run.h"

namespace {

// A line of CSV split on commas outside quotes, the quotes taken off.
std::vector<std::string> csvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (const char c : line) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted)
      fields.emplace_back();
    else if (c != '\r')
      fields.back() += c;
  }
  return fields;
}

// A statement of `count` rows of 2027 in date order, some rows twice over.
std::string statement(std::mt19937& random, int count, bool income) {
  static const std::vector<std::string> descriptions = {
      "Bakery",          "\"Big, shop\"",      "COFFEE  bar", "coffee bar",          "Caf\xc3\xa9 M\xc3\xbcller",
      "\"Rent, March\"", "\"\"\"Quoted\"\"\"", "Salary",      "Station \xe2\x82\xac"};
  std::string text = "Date,Description,Amount\n";
  std::string last;
  for (int i = 0; i < count; ++i) {
    if (!last.empty() && random() % 8 == 0) {
      text += last;  // the same row again: two coffees on one day
      continue;
    }
    const int month = 1 + i * 12 / count;
    const int day = 1 + static_cast<int>(random() % 28);
    const long cents = 1 + static_cast<long>(random() % 99999);
    char date[16];
    std::snprintf(date, sizeof date, "2027-%02d-%02d", month, day);
    const std::string amount = (income ? "" : "-") + std::to_string(cents / 100) + "." +
                               std::to_string(cents % 100 / 10) + std::to_string(cents % 10);
    last = std::string(date) + "," + descriptions[random() % descriptions.size()] + "," + amount + "\n";
    text += last;
  }
  return text;
}

class ImportJudged : public SubcommandTest {
 protected:
  ImportJudged() : SubcommandTest(withLockFileOnly(importCommand)) {}

  // The statement and its rules for us and, as NAME.rules beside it, for hledger.
  void lay(const std::string& name, const std::string& text, const std::string& type, const std::string& who) {
    folder.write(name, text);
    folder.write(name + ".ours",
                 "skip 1\nfields date,description,amount\naccount current\ntype " + type + "\nwho " + who + "\n");
    folder.write(name + ".rules",
                 "skip 1\nfields date,description,amount\naccount1 type:" + type + "\naccount2 assets:bank\n");
  }
  void import(const std::string& name) {
    const std::string rules = name + ".ours";
    ASSERT_EQ(runCommand({name, "--rules", rules, "--commit"}), 0) << commandErr.str();
  }
};

TEST_F(ImportJudged, HledgerFindsTheSameSumForEachTypeAsTheReport) {
  std::mt19937 random(2027);
  lay("groceries.csv", statement(random, 300, false), "food", "t");
  lay("salary.csv", statement(random, 40, true), "Pay", "w");
  import("groceries.csv");
  import("salary.csv");
  import("groceries.csv");  // again: nothing new
  EXPECT_NE(commandOut.str().find("There is nothing new to import"), std::string::npos) << commandOut.str();

  std::ostringstream report, errors;
  const std::string_view arguments[] = {"--csv"};
  ASSERT_EQ(runReport(host.disk, arguments, report, errors), 0) << errors.str();
  std::map<std::string, std::string> ours;
  std::istringstream lines(report.str());
  for (std::string line; std::getline(lines, line);) {
    const auto fields = csvFields(line);
    if (fields.front() != "type" && fields.front() != "net change") ours[fields.front()] = fields.back();
  }

  const ToolRun run = runTool("LANG=C.UTF-8 hledger -f groceries.csv -f salary.csv bal -N -O csv --flat type");
  ASSERT_EQ(run.status, 0) << run.out;
  std::map<std::string, std::string> theirs;
  std::istringstream balance(run.out);
  for (std::string line; std::getline(balance, line);) {
    const auto fields = csvFields(line);
    if (fields.size() == 2 && fields[0].starts_with("type:"))
      theirs[fields[0].substr(5)] = ExactDecimal::fromText(fields[1]).text();
  }
  EXPECT_EQ(ours.size(), 2u) << report.str();
  EXPECT_EQ(ours, theirs) << report.str() << run.out;
}

}  // namespace
