// Random ledgers: the CSV read back sums, by rows and by columns, to the
// exact total of the transactions as their rows show them, counted here in
// whole millionths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ledger/amount_format.h"
#include "ledger/exact_decimal.h"
#include "ledger/exact_ledger.h"
#include "ledger/number_text.h"
#include "ledger/transaction_ledger.h"
#include "report/month_grid.h"
#include "report/report.h"
#include "report/report_text.h"
#include "support/screen_fixture.h"

namespace {

// Millionths as a text the ledger reader accepts, in one of several forms.
std::string amountText(std::int64_t millionths, std::mt19937& random) {
  const bool negative = millionths < 0;
  std::string digits = std::to_string(negative ? -millionths : millionths);
  const std::string sign = negative ? "-" : (random() % 4 == 0 ? "+" : "");
  switch (random() % 3) {
    case 0: return sign + digits + "e-006";
    case 1: {
      digits.insert(0, 7 > digits.size() ? 7 - digits.size() : 0, '0');
      const std::size_t point = digits.size() - 6;
      std::string text = sign;
      text.append(digits, 0, point);
      text += '.';
      text.append(digits, point);
      return text;
    }
    default: {
      // d.ddd...e+NNN with the exponent written in three digits.
      const auto exponent = static_cast<int>(digits.size()) - 7;
      std::string text = sign + digits.substr(0, 1) + "." + digits.substr(1) + "e";
      text += exponent < 0 ? "-" : "+";
      const std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
      return text + std::string(3 - power.size(), '0') + power;
    }
  }
}

// A CSV cell as the report writes figures, in millionths.
std::int64_t millionthsOf(const std::string& cell) {
  if (cell.empty()) return 0;
  const bool negative = cell[0] == '-';
  const auto point = cell.find('.');
  const std::string whole = cell.substr(negative ? 1 : 0, point - (negative ? 1 : 0));
  std::string decimals = cell.substr(point + 1);
  EXPECT_LE(decimals.size(), 6u) << cell;
  decimals.resize(6, '0');
  const std::int64_t value = std::stoll(whole) * 1'000'000 + std::stoll(decimals);
  return negative ? -value : value;
}

// RFC 4180 records; the fields of these ledgers are never quoted.
std::vector<std::vector<std::string>> csvRecords(const std::string& csv) {
  std::vector<std::vector<std::string>> records;
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(line.ends_with('\r'));
    line.pop_back();
    std::vector<std::string> fields(1);
    for (const char c : line) {
      if (c == ',')
        fields.emplace_back();
      else
        fields.back() += c;
    }
    records.push_back(fields);
  }
  return records;
}

using ReportPropertyTest = ScreenTest;

TEST_F(ReportPropertyTest, CsvSumsToTheExactTotalByRowsAndColumns) {
  std::mt19937 random(20);
  const char* types[] = {"food", "STO", "Trans", "Pay", "fuel", "a"};
  const char* whos[] = {"t", "w", "T", "A"};
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    std::string text;
    std::map<int, std::int64_t> byMonth;  // months since 2000-01, dated lines only
    std::int64_t total = 0;
    const int lines = 1 + static_cast<int>(random() % 60);
    for (int i = 1; i <= lines; ++i) {
      const int month = static_cast<int>(random() % 30);
      const auto millionths = static_cast<std::int64_t>(random() % 2'000'000'000) - 1'000'000'000;
      const bool undated = random() % 10 == 0;
      char date[40];  // room for any int, so the compiler sees no truncation
      std::snprintf(date, sizeof date, "%02d/%02d/%02d", undated ? 13 : month % 12 + 1,
                    1 + static_cast<int>(random() % 28), 24 + month / 12);
      const std::string written = amountText(millionths, random);
      text +=
          std::to_string(i) + " " + date + " " + types[random() % 6] + " " + whos[random() % 4] + " " + written + "\n";
      if (undated) continue;
      // Counted as its row shows it: the six significant digits of the amount read.
      const std::int64_t shown = millionthsOf(ExactDecimal::fromText(formatAmount(*parseWholeAmount(written))).text());
      byMonth[month] += shown;
      total += shown;
    }
    if (byMonth.empty()) continue;
    folder.write("current.txt", text + "0 00/00/00 none n 0  \n");
    std::ostringstream out, err;
    const std::vector<std::string_view> arguments{"--csv"};
    ASSERT_EQ(runReport(host.disk, arguments, out, err), 0);
    const auto records = csvRecords(out.str());
    const std::size_t columns = records.front().size();
    ASSERT_EQ(columns, static_cast<std::size_t>(byMonth.rbegin()->first - byMonth.begin()->first + 3));
    std::vector<std::int64_t> columnSums(columns, 0);
    for (std::size_t r = 1; r + 1 < records.size(); ++r) {
      ASSERT_EQ(records[r].size(), columns);
      std::int64_t rowSum = 0;
      for (std::size_t c = 1; c + 1 < columns; ++c) rowSum += millionthsOf(records[r][c]);
      EXPECT_EQ(rowSum, millionthsOf(records[r].back())) << records[r][0];
      for (std::size_t c = 1; c < columns; ++c) columnSums[c] += millionthsOf(records[r][c]);
    }
    const auto& net = records.back();
    ASSERT_EQ(net[0], "net change");
    for (std::size_t c = 1; c < columns; ++c) EXPECT_EQ(columnSums[c], millionthsOf(net[c])) << c;
    for (const auto& [month, sum] : byMonth)
      EXPECT_EQ(millionthsOf(net[static_cast<std::size_t>(month - byMonth.begin()->first) + 1]), sum);
    EXPECT_EQ(millionthsOf(net.back()), total);
  }
}

// The width of the longest line of a grid.
std::size_t longestLine(const ReportTable& table) {
  std::ostringstream grid;
  writeGrid(grid, table, Charset::utf8);
  std::istringstream lines(grid.str());
  std::size_t longest = 0;
  for (std::string line; std::getline(lines, line);) longest = std::max(longest, line.size());
  return longest;
}

// Random ledgers whose types, cells and totals grow and shrink as months are
// added: the fit found in one pass is the one that writing the grid of each
// window in turn finds.
TEST_F(ReportPropertyTest, TheFitIsTheWidestWindowWhoseGridFits) {
  std::mt19937 random(36);
  // The last is shown escaped, wider than the net change's label.
  const char* types[] = {"a", "food", "Groceries", "STO", "\x01\x02\x03"};
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::string text;
    int number = 0;
    const auto line = [&](int month, const char* type, const std::string& amount) {
      char date[40];
      std::snprintf(date, sizeof date, "%02d/%02d/%02d", month % 12 + 1, 1 + static_cast<int>(random() % 28),
                    20 + month / 12);
      text += std::to_string(++number) + " " + date + " " + type + " t " + amount + "\n";
    };
    const auto typeCount = 1 + random() % 5;
    const int span = 1 + static_cast<int>(random() % 40);
    const int pairs = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < pairs; ++i) {
      // Amounts of one to nine digits, each also taken back in another month
      // now and then, so that a total grows and shrinks as months are added.
      const auto digits = static_cast<int>(1 + random() % 9);
      std::string magnitude = std::to_string(1 + random() % 9);
      while (static_cast<int>(magnitude.size()) < digits) magnitude += std::to_string(random() % 10);
      const std::string amount = (random() % 2 ? "-" : "") + magnitude + "." + std::to_string(random() % 100);
      const char* type = types[random() % typeCount];
      line(static_cast<int>(random() % static_cast<unsigned>(span)), type, amount);
      if (random() % 2 == 0)
        line(static_cast<int>(random() % static_cast<unsigned>(span)), type,
             amount.starts_with('-') ? amount.substr(1) : "-" + amount);
    }
    const LedgerLoad ledger = parseLedger(text + "0 00/00/00 none n 0  \n", "current.txt");
    ASSERT_FALSE(ledger.problem);
    folder.write("current.txt", text + "0 00/00/00 none n 0  \n");
    MonthGridBuilder builder(std::nullopt);
    ASSERT_FALSE(
        readExactLedger(host.disk, "current.txt", [&](const ExactRecord& record) { builder.add(record); }).failed());
    const MonthGrid& grid = builder.finish();
    const MonthWindow held = *monthsHeld(grid);
    Month fitted = held.last;
    for (Month first = held.last - 1; first >= held.first; --first) {
      if (longestLine(reportTable(grid, MonthWindow{first, held.last})) > screenWidth) break;
      fitted = first;
    }
    EXPECT_EQ(fittedFirstMonth(grid, held, Charset::utf8), fitted);
  }
}

}  // namespace
