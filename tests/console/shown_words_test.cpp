// Words from the files as the screens show them, through the whole program in
// the test process: control characters escaped in the tables and in the
// damage warnings, words measured by the columns a terminal gives them, and
// typed answers refused or kept by the same rule, the limits in bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/hostile_words.h"
#include "support/household.h"
#include "terminal/message.h"
#include "text/reads_utf8.h"

namespace {

using ShownWords = HouseholdScreen;

TEST_F(ShownWords, HostileWordsAreEscapedInTheViewsAndListings) {
  // Each word as a type in savings, and the short ones after a "w" as a
  // who-code in current, where the wife's listing shows them.
  std::string savings;
  std::string savingsRows;
  std::string current;
  std::string wifeRows;
  int number = 0;
  int wifeNumber = 0;
  for (const HostileWord& hostile : hostileWords()) {
    const std::string n = std::to_string(++number);
    savings += n + " 01/15/07 " + hostile.word + " t 5\n";
    savingsRows += screens::row(n, "01/15/07", hostile.shown(), "t", "5");
    if (hostile.word.size() > 3) continue;
    const std::string w = std::to_string(++wifeNumber);
    current += w + " 01/15/07 food w" + hostile.word + " 1000\n";
    wifeRows += screens::row(w, "01/15/07", "food", "w" + hostile.shown(), "1000");
  }
  ASSERT_GE(wifeNumber, 3);
  given(screens::ledgerFile(current), screens::ledgerFile(savings));

  const ProgramRun run = this->run("2\n5\n7\n");

  EXPECT_EQ(run.output, screens::session({screens::savingsView(savingsRows, std::to_string(5 * number)),
                                          screens::wifeListing(wifeRows, std::to_string(1000 * wifeNumber))}));
  // Only shown so: the files keep their bytes.
  expectLedgers(screens::ledgerFile(current), screens::ledgerFile(savings));
}

TEST_F(ShownWords, DamageWarningsQuoteHostileWordsEscaped) {
  for (const HostileWord& hostile : hostileWords()) {
    SCOPED_TRACE(hostile.name);
    const std::string savings = "1 01/15/07 food t 5\n2 01/16/07 food t 7" + hostile.word + "\n";
    given(screens::emptyLedger, savings);

    const ProgramRun run = this->run("2\n7\n");

    EXPECT_EQ(
        run.output,
        screens::session({screens::savingsView(screens::row("1", "01/15/07", "food", "t", "5"), "5") +
                          wrapMessage("Warning: savings.txt is damaged at line 2: the amount \"7" + hostile.shown() +
                                      "\" is not a number. Only the transactions before it "
                                      "are shown.\n")}));
  }
}

// A byte that only a terminal reading UTF-8 takes for a control is a
// letter of the console's code page on Windows, and is kept there.
TEST_F(ShownWords, TypedAnswersWithAControlCharacterAreRefused) {
  for (const HostileWord& hostile : hostileWords()) {
    SCOPED_TRACE(hostile.name);
    const bool refused = hostile.shown() != hostile.word;
    const bool asType = hostile.word.size() > 4;
    given(screens::emptyLedger, screens::emptyLedger);

    // After a refusal the menu reads the next line.
    const std::string answers = asType ? hostile.word + "\n" + (refused ? "" : "t\n5\n")
                                       : "food\n" + hostile.word + "\n" + (refused ? "" : "5\n");
    const ProgramRun run = this->run("3\n" + answers + "7\n");

    const std::string refusal = wrapMessage(std::string(asType ? "\nThe type of payment" : "\nWho made the payment") +
                                            " cannot hold a control character, such as Esc; the transaction was not "
                                            "added.\n");
    if (refused) {
      EXPECT_NE(run.output.find(refusal), std::string::npos) << run.output;
      expectLedgers(screens::emptyLedger, screens::emptyLedger);
    } else {
      EXPECT_EQ(run.output.find("control character"), std::string::npos) << run.output;
      const std::string line = asType ? "1 " + todayText() + " " + hostile.word + " t 5\n"
                                      : "1 " + todayText() + " food " + hostile.word + " 5\n";
      expectLedgers(screens::ledgerFile(line), screens::emptyLedger);
    }
  }
}

// Typed words are held in bytes: an accented letter takes two of the
// type's 9 and the who-code's 4.
TEST_F(ShownWords, TypedWordsAreLimitedInBytes) {
  struct Case {
    const char* name;
    std::string answers;    // up to the amount, or to the refusal
    std::string addedLine;  // after the date; empty when refused
    const std::string* refusal;
  };
  const Case cases[] = {
      {"type of 9 letters in 10 bytes",
       "Gesch\xc3\xa4"
       "fte\n",
       "", &screens::typeRefused},
      {"type of 9 bytes",
       "Gesch\xc3\xa4"
       "ft\nt\n5\n",
       "Gesch\xc3\xa4"
       "ft t 5",
       nullptr},
      {"type of three wide characters", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\nt\n5\n",
       "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e t 5", nullptr},
      {"who-code of 4 letters in 5 bytes", "food\nJ\xc3\xb6rg\n", "", &screens::whoRefused},
      {"who-code of 4 bytes", "food\nJ\xc3\xb6r\n5\n", "food J\xc3\xb6r 5", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    given(screens::emptyLedger, screens::emptyLedger);
    std::filesystem::remove(folder.path() / "accounts.history");

    const ProgramRun run = this->run("3\n" + c.answers + "7\n");

    if (c.refusal) {
      EXPECT_NE(run.output.find(*c.refusal), std::string::npos) << run.output;
      expectLedgers(screens::emptyLedger, screens::emptyLedger);
    } else {
      expectLedgers(screens::ledgerFile("1 " + todayText() + " " + c.addedLine + "\n"), screens::emptyLedger);
    }
  }
}

// Words of several bytes a character are padded by the columns a terminal
// gives them, so that every row's columns line up; on Windows, where the
// console shows a byte as a letter, by their bytes.
TEST_F(ShownWords, WordsArePaddedByTheColumnsTheyTake) {
  const std::string savings =
      "1 01/15/07 Gesch\xc3\xa4"
      "ft \xc3\xb6 1\n"
      "2 01/15/07 Cafe\xcc\x81 t 2\n"
      "3 01/15/07 \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xe5\xa6\xbb 3\n"
      "4 01/15/07 food \xc3\xa9t 4\n";
  given(screens::emptyLedger, screens::ledgerFile(savings));

  const ProgramRun run = this->run("2\n7\n");

  const std::string rows =
      terminalReadsUtf8() ? "1    01/15/07  Gesch\xc3\xa4"
                            "ft       \xc3\xb6   1         \n"
                            "2    01/15/07  Cafe\xcc\x81           t   2         \n"
                            "3    01/15/07  \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e         \xe5\xa6\xbb  3         \n"
                            "4    01/15/07  food           \xc3\xa9t  4         \n"
                          : screens::rowsOf(savings);
  EXPECT_EQ(run.output, screens::session({screens::savingsView(rows, "10")}));
}

// A posting copies the monthly list's words into the current account as they
// are: the files keep every byte, and the view shows them escaped.
TEST_F(ShownWords, APostingCopiesHostileWordsAndTheViewShowsThemEscaped) {
  std::string monthly;
  std::string posted;
  int number = 0;
  for (const HostileWord& hostile : hostileWords()) {
    // A total of 2500, which moves nothing to or from savings.
    const std::string amount = ++number == 1 ? " A 2500\n" : " A 0\n";
    monthly += std::to_string(number) + " " + hostile.word + amount;
    posted += std::to_string(number) + " " + todayText() + " " + hostile.word + amount;
  }
  folder.write("monthtrans.txt", monthly + screens::emptyMonthlyList);
  folder.write("datestor.txt", "12 15 26");

  const ProgramRun run = this->run("1\n7\n");

  EXPECT_EQ(folder.read("current.txt"), withProgramLineEnds(screens::ledgerFile(posted)));
  EXPECT_EQ(folder.read("monthtrans.txt"), monthly + screens::emptyMonthlyList);
  for (const HostileWord& hostile : hostileWords()) {
    SCOPED_TRACE(hostile.name);
    EXPECT_NE(run.output.find(todayText() + "  " + hostile.shown()), std::string::npos) << run.output;
    if (hostile.shown() != hostile.word) {
      EXPECT_EQ(run.output.find(hostile.word), std::string::npos) << run.output;
    }
  }
}

// A terminal of a single-byte charset (Latin-1) takes each byte for a
// character and 0x80-0x9F for controls: the rows are padded by bytes with
// those escaped, and a typed answer holding one is refused.
TEST_F(ShownWords, ASingleByteTerminalTakesEachByteForACharacter) {
  console.charset = Charset::singleByte;
  const std::string savings =
      "1 01/15/07 \xc4\x9b"
      "41m t 1\n"
      "2 01/15/07 Gesch\xc3\xa4"
      "ft \xc3\xb6 2\n";
  given(screens::emptyLedger, screens::ledgerFile(savings));

  const ProgramRun run = this->run(
      "2\n3\n\xc4\x9b"
      "41m\n7\n");

  const std::string rows =
      "1    01/15/07  \xc4\\x9b"
      "41m       t   1         \n"
      "2    01/15/07  Gesch\xc3\xa4"
      "ft      \xc3\xb6  2         \n";
  EXPECT_NE(run.output.find(rows), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(wrapMessage(
                "\nThe type of payment cannot hold a control character, such as Esc; the transaction was not "
                "added.\n")),
            std::string::npos)
      << run.output;
  expectLedgers(screens::emptyLedger, screens::ledgerFile(savings));
}

}  // namespace
