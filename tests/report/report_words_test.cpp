// accounts report with types from outside: control characters escaped in
// the grid, on standard error and in a CSV for a terminal, kept in a CSV for
// a file or a pipe; types measured by the columns a terminal gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ledger/exact_ledger.h"
#include "report/month_grid.h"
#include "report/report.h"
#include "report/report_text.h"
#include "support/hostile_words.h"
#include "support/subcommand_fixture.h"
#include "terminal/message.h"
#include "text/reads_utf8.h"
#include "text/shown_text.h"

namespace {

const std::string endMarker = "0 00/00/00 none n 0  \n";

class ReportWords : public SubcommandTest {
 protected:
  ReportWords() : SubcommandTest(runReport) {}
  int report(std::vector<std::string_view> arguments) { return runCommand(std::move(arguments)); }
  std::vector<std::string> outLines() const {
    std::vector<std::string> lines;
    std::istringstream text(commandOut.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
};

std::string padRight(std::string_view text, std::size_t width) {
  return std::string(text) + std::string(width - std::min(width, text.size()), ' ');
}
std::string padLeft(std::string_view text, std::size_t width) {
  return std::string(width - std::min(width, text.size()), ' ') + std::string(text);
}

// Each hostile word as a type in March 2025, the n-th with -n, so that the
// last comes first in the grid.
std::string hostileLedger() {
  std::string text;
  int number = 0;
  for (const HostileWord& hostile : hostileWords()) {
    ++number;
    text += std::to_string(number) + " 03/01/25 " + hostile.word + " t -" + std::to_string(number) + "\n";
  }
  return text + endMarker;
}

TEST_F(ReportWords, TheGridAndACsvForATerminalShowHostileTypesEscaped) {
  folder.write("current.txt", hostileLedger());
  ASSERT_EQ(report({}), 0);
  EXPECT_EQ(commandErr.str(), "");

  const auto& words = hostileWords();
  std::size_t labelWidth = std::string_view("net change").size();
  for (const HostileWord& hostile : words) labelWidth = std::max(labelWidth, hostile.shown().size());
  const std::size_t count = words.size();
  std::string grid = padRight("type", labelWidth) + "  2025-03   total\n";
  for (std::size_t i = count; i > 0; --i) {
    const std::string figure = std::string("-").append(std::to_string(i)).append(".00");
    grid += padRight(words[i - 1].shown(), labelWidth) + "  " + padLeft(figure, 7) + "  " + padLeft(figure, 6) + "\n";
  }
  const std::string net = std::string("-").append(std::to_string(count * (count + 1) / 2)).append(".00");
  grid += std::string(labelWidth + 17, '-') + "\n";
  grid += padRight("net change", labelWidth) + "  " + padLeft(net, 7) + "  " + padLeft(net, 6) + "\n";
  EXPECT_EQ(commandOut.str(), grid);

  // The same table as CSV: the bytes for a file or a pipe, the escapes for a terminal.
  MonthGridBuilder builder(std::nullopt);
  ASSERT_FALSE(
      readExactLedger(host.disk, "current.txt", [&](const ExactRecord& record) { builder.add(record); }).failed());
  const ReportTable table =
      reportTable(builder.finish(), MonthWindow{*monthOfText("2025-03"), *monthOfText("2025-03")});
  std::string bytes = "type,2025-03,total\r\n";
  std::string escaped = bytes;
  for (std::size_t i = count; i > 0; --i) {
    const std::string figures = ",-" + std::to_string(i) + ".00,-" + std::to_string(i) + ".00\r\n";
    bytes += words[i - 1].word + figures;
    escaped += words[i - 1].shown() + figures;
  }
  bytes += "net change," + net + "," + net + "\r\n";
  escaped += "net change," + net + "," + net + "\r\n";
  EXPECT_EQ(csvText(table, std::nullopt), bytes);
  EXPECT_EQ(csvText(table, defaultCharset()), escaped);

  // A CSV written to anything but the terminal keeps the bytes.
  ASSERT_EQ(report({"--csv"}), 0);
  EXPECT_EQ(commandOut.str(), bytes);
}

TEST_F(ReportWords, StandardErrorShowsHostileWordsEscaped) {
  for (const HostileWord& hostile : hostileWords()) {
    SCOPED_TRACE(hostile.name);
    folder.write("current.txt", "1 03/01/25 food t -1\n2 03/02/25 food t 5" + hostile.word + "\n" + endMarker);
    EXPECT_EQ(report({}), 0);
    EXPECT_EQ(commandErr.str(),
              wrapMessage("Warning: current.txt is damaged at line 2: the amount \"5" + hostile.shown() +
                          "\" is not a number. Only the transactions before it are counted.\n"));

    EXPECT_EQ(report({"--" + hostile.word}), 2);
    EXPECT_EQ(commandErr.str(), wrapMessage("accounts report: unknown option \"--" + hostile.shown() +
                                            "\".\naccounts report --help lists the options.\n"));
  }
}

// A ledger of fourteen months whose types are `words`, each with its own
// total so that the order of the rows is the same for any words.
std::string monthsOf(const std::vector<std::string>& words) {
  std::string text;
  int number = 0;
  for (int month = 0; month < 14; ++month) {
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string date = std::string(month % 12 < 9 ? "0" : "")
                                   .append(std::to_string(month % 12 + 1))
                                   .append("/05/")
                                   .append(month < 12 ? "24" : "25");
      text += std::to_string(++number) + " " + date + " " + words[i] + " t -" + std::to_string(100 * (i + 1)) + "\n";
    }
  }
  return text + endMarker;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Words of several bytes a character stand in the grid as ASCII words of as
// many columns do, and the grid that fits 79 columns holds as many months.
TEST_F(ReportWords, TypesArePaddedAndFittedByTheColumnsTheyTake) {
  if (!terminalReadsUtf8()) GTEST_SKIP() << "a console of a single-byte code page shows a byte as a column";
  const std::vector<std::string> wide = {
      "Gesch\xc3\xa4"
      "ft",
      "Cafe\xcc\x81", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"};
  const std::vector<std::string> ascii = {"Geschaft", "Cafe", "abcdef"};
  folder.write("current.txt", monthsOf(ascii));
  ASSERT_EQ(report({}), 0);
  std::string expected = commandOut.str();
  for (std::size_t i = 0; i < wide.size(); ++i) expected = replaced(expected, ascii[i] + " ", wide[i] + " ");

  folder.write("current.txt", monthsOf(wide));
  ASSERT_EQ(report({}), 0);
  EXPECT_EQ(commandOut.str(), expected);
  EXPECT_NE(commandOut.str().find("earlier months are left out"), std::string::npos);
  for (const std::string& line : outLines()) EXPECT_LE(shownColumns(line), 79u) << line;
}

// On a terminal of a single-byte charset each byte is a column and the
// bytes 0x80-0x9F are escaped: the grid stands as ASCII words of as many
// columns do, in the grid and in the CSV alike.
TEST_F(ReportWords, ASingleByteTerminalCountsAColumnAByte) {
  const std::vector<std::string> latin = {
      "Gesch\xc3\xa4"
      "ft",
      "\xc4\x9b"
      "41m"};
  const std::vector<std::string> shown = {
      "Gesch\xc3\xa4"
      "ft",
      "\xc4\\x9b"
      "41m"};
  const std::vector<std::string> ascii = {"Geschaeft", "abcdefgh"};
  const OutputKind singleByte{true, Charset::singleByte};
  folder.write("current.txt", monthsOf(ascii));
  ASSERT_EQ(runCommand({}, singleByte), 0);
  std::string expected = commandOut.str();
  for (std::size_t i = 0; i < latin.size(); ++i) expected = replaced(expected, ascii[i] + " ", shown[i] + " ");

  folder.write("current.txt", monthsOf(latin));
  ASSERT_EQ(runCommand({}, singleByte), 0);
  EXPECT_EQ(commandOut.str(), expected);
  ASSERT_EQ(runCommand({"--csv"}, singleByte), 0);
  EXPECT_NE(commandOut.str().find("\r\n" + shown[1] + ","), std::string::npos) << commandOut.str();
}

// An escape widens the type column: fewer months fit, and none past 79
// columns. Nine Esc bytes take 36 columns, each month 9, the total 9 or 10.
TEST_F(ReportWords, AnEscapedTypeNarrowsTheGridToFit) {
  folder.write("current.txt", monthsOf({"food", "fuel"}));
  ASSERT_EQ(report({}), 0);
  EXPECT_EQ(outLines().front().size(), 10u + 6 * 9 + 10);

  const std::string escapes(9, '\x1b');
  folder.write("current.txt", monthsOf({"food", escapes}));
  ASSERT_EQ(report({}), 0);
  const std::vector<std::string> lines = outLines();
  EXPECT_EQ(lines.front().size(), 36u + 3 * 9 + 9);
  EXPECT_EQ(lines[1].substr(0, 38), shownText(escapes) + "  ");
  EXPECT_EQ(lines[1].substr(0, 8), "\\x1b\\x1b");
  for (const std::string& line : lines) EXPECT_LE(shownColumns(line), 79u) << line;
  EXPECT_EQ(lines.back(), "11 earlier months are left out; --months, --from or --csv shows them.");
}

}  // namespace
