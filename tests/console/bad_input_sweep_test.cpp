// Every kind of bad answer at every prompt, through the whole program in the
// test process: it always ends through its closing sequence with status 1,
// and each file is either untouched or changed exactly as a sound entry
// would change it.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <string_view>

#include "support/account_screens.h"
#include "support/expected_screens.h"
#include "support/program_runner.h"
#include "support/screen_fixture.h"
#include "terminal/message.h"

namespace {

enum class Prompt { menu, type, who, amount, monthlyAmount };

// What the user typed at the prompt, line end included.
const std::map<std::string, std::string> answers = {
    {"end of input", ""},
    {"empty line", "\n"},
    {"word", "abc\n"},
    {"trailing letters", "12abc\n"},
    {"huge number", std::string(41, '9') + "\n"},
    {"nan", "nan\n"},
    {"inf", "inf\n"},
    {"negative zero", "-0\n"},
    {"10000 characters", std::string(10000, 'x') + "\n"},
    {"not valid text", "\xff\xfe\xc3\x28\n"},
    {"CRLF", "CRLF\r\n"},  // replaced by a sound answer for the prompt, ended by CR LF
    {"escape", "\x1b\n"},
    {"delete", "t\x7f\n"},
    {"unit separator", "w\x1f\n"},
    // A whole entry typed on the menu's line, ahead of the screen's prompts.
    {"entry typed ahead", "3 food t 5\n"},
    {"monthly entry typed ahead", "4 -450\n"},
};

// The answers before the prompt, and a sound rest of the entry after it.
struct Script {
  std::string before;
  std::string soundAnswer;  // used for the CRLF case
  std::string after;
};

Script scriptFor(Prompt prompt) {
  switch (prompt) {
    case Prompt::menu: return {"", "2", "7\n"};
    case Prompt::type: return {"3\n", "Rent", "t\n5\n7\n"};
    case Prompt::who: return {"3\nRent\n", "t", "5\n7\n"};
    case Prompt::amount: return {"3\nRent\nt\n", "5", "7\n"};
    case Prompt::monthlyAmount: return {"4\n", "5", "7\n"};
  }
  return {};
}

const char* promptName(Prompt prompt) {
  static const char* const names[] = {"menu", "type", "who", "amount", "monthly amount"};
  return names[static_cast<int>(prompt)];
}

std::string typedInput(Prompt prompt, const std::string& answerName) {
  const Script script = scriptFor(prompt);
  if (answerName == "end of input") return script.before;
  if (answerName == "CRLF") return script.before + script.soundAnswer + "\r\n" + script.after;
  return script.before + answers.at(answerName) + script.after;
}

const std::string typeControlRefused =
    wrapMessage("\nThe type of payment cannot hold a control character, such as Esc; the transaction was not added.\n");
const std::string whoControlRefused = wrapMessage(
    "\nWho made the payment cannot hold a control character, such as Esc; the transaction was not added.\n");
// The line end after the monthly amount is written at the end of input too.
const std::string monthlyEndOfInput = "this account press - before entering the value): \nMain Menu:";

// A file damaged before the screen starts: the screen refuses at once, and
// the answers typed ahead on that line are dropped, so the 7 after them ends
// the program in order.
enum class Damage { none, current, monthly };
const std::string currentDamaged = "1 01/15/07 Trans A 25x0\n" + screens::emptyLedger;
const std::string monthlyDamaged = "1 STO A -4x50\n" + screens::emptyMonthlyList;
const std::string currentDamageRefused = wrapMessage(
                                             "current.txt is damaged at line 1: the amount \"25x0\" is not a "
                                             "number. No transaction can be added until it is mended.\n") +
                                         screens::menu() + screens::closing();
const std::string monthlyDamageRefused = wrapMessage(
                                             "monthtrans.txt is damaged at line 1: the amount \"-4x50\" is not "
                                             "a number. No monthly transaction can be added until it is mended.\n") +
                                         screens::menu() + screens::closing();

struct SweepCase {
  Prompt prompt;
  const char* answer;
  // The line a sound entry adds, with DATE for today, or "" when nothing changes.
  const char* addedLine;
  const std::string* message;  // shown somewhere in the output, or nullptr
  Damage damaged = Damage::none;
};

const SweepCase sweep[] = {
    {Prompt::menu, "end of input", "", nullptr},
    {Prompt::menu, "empty line", "", nullptr},  // the line is skipped and 7 ends the program
    {Prompt::menu, "word", "", nullptr},
    {Prompt::menu, "trailing letters", "", nullptr},
    {Prompt::menu, "huge number", "", nullptr},
    {Prompt::menu, "nan", "", nullptr},
    {Prompt::menu, "inf", "", nullptr},
    {Prompt::menu, "negative zero", "", nullptr},
    {Prompt::menu, "10000 characters", "", nullptr},
    {Prompt::menu, "not valid text", "", nullptr},
    {Prompt::menu, "CRLF", "", nullptr},
    {Prompt::menu, "entry typed ahead", "", &currentDamageRefused, Damage::current},
    {Prompt::menu, "monthly entry typed ahead", "", &monthlyDamageRefused, Damage::monthly},

    {Prompt::type, "end of input", "", nullptr},
    {Prompt::type, "empty line", "2 DATE t 5 7\n", nullptr},  // the next answers move up one prompt
    {Prompt::type, "word", "2 DATE abc t 5\n", nullptr},
    {Prompt::type, "trailing letters", "2 DATE 12abc t 5\n", nullptr},
    {Prompt::type, "huge number", "", &screens::typeRefused},
    {Prompt::type, "nan", "2 DATE nan t 5\n", nullptr},
    {Prompt::type, "inf", "2 DATE inf t 5\n", nullptr},
    {Prompt::type, "negative zero", "2 DATE -0 t 5\n", nullptr},
    {Prompt::type, "10000 characters", "", &screens::typeRefused},
    {Prompt::type, "not valid text", "2 DATE \xff\xfe\xc3\x28 t 5\n", nullptr},
    {Prompt::type, "CRLF", "2 DATE Rent t 5\n", nullptr},
    {Prompt::type, "escape", "", &typeControlRefused},
    {Prompt::type, "delete", "", &typeControlRefused},

    {Prompt::who, "end of input", "", nullptr},
    {Prompt::who, "empty line", "2 DATE Rent 5 7\n", nullptr},
    {Prompt::who, "word", "2 DATE Rent abc 5\n", nullptr},
    {Prompt::who, "trailing letters", "", &screens::whoRefused},
    {Prompt::who, "huge number", "", &screens::whoRefused},
    {Prompt::who, "nan", "2 DATE Rent nan 5\n", nullptr},
    {Prompt::who, "inf", "2 DATE Rent inf 5\n", nullptr},
    {Prompt::who, "negative zero", "2 DATE Rent -0 5\n", nullptr},
    {Prompt::who, "10000 characters", "", &screens::whoRefused},
    {Prompt::who, "not valid text", "2 DATE Rent \xff\xfe\xc3\x28 5\n", nullptr},
    {Prompt::who, "CRLF", "2 DATE Rent t 5\n", nullptr},
    {Prompt::who, "escape", "", &whoControlRefused},
    {Prompt::who, "unit separator", "", &whoControlRefused},

    {Prompt::amount, "end of input", "", nullptr},
    {Prompt::amount, "empty line", "2 DATE Rent t 7\n", nullptr},
    {Prompt::amount, "word", "", &screens::amountRefused},
    {Prompt::amount, "trailing letters", "", &screens::amountRefused},
    {Prompt::amount, "huge number", "", &screens::amountTooLarge},
    {Prompt::amount, "nan", "", &screens::amountRefused},
    {Prompt::amount, "inf", "", &screens::amountRefused},
    {Prompt::amount, "negative zero", "2 DATE Rent t -0\n", nullptr},
    {Prompt::amount, "10000 characters", "", &screens::amountRefused},
    {Prompt::amount, "not valid text", "", &screens::amountRefused},
    {Prompt::amount, "CRLF", "2 DATE Rent t 5\n", nullptr},
    {Prompt::amount, "escape", "", &screens::amountRefused},

    {Prompt::monthlyAmount, "end of input", "", &monthlyEndOfInput},
    {Prompt::monthlyAmount, "empty line", "2 STO A 7\n", nullptr},
    {Prompt::monthlyAmount, "word", "", &screens::monthlyRefused},
    {Prompt::monthlyAmount, "trailing letters", "", &screens::monthlyRefused},
    {Prompt::monthlyAmount, "huge number", "", &screens::monthlyTooLarge},
    {Prompt::monthlyAmount, "nan", "", &screens::monthlyRefused},
    {Prompt::monthlyAmount, "inf", "", &screens::monthlyRefused},
    {Prompt::monthlyAmount, "negative zero", "2 STO A -0\n", nullptr},
    {Prompt::monthlyAmount, "10000 characters", "", &screens::monthlyRefused},
    {Prompt::monthlyAmount, "not valid text", "", &screens::monthlyRefused},
    {Prompt::monthlyAmount, "CRLF", "2 STO A 5\n", nullptr},
    {Prompt::monthlyAmount, "escape", "", &screens::monthlyRefused},
};

const std::string currentBefore = "1 01/15/07 Trans A 2500\n" + screens::emptyLedger;
const std::string savingsBefore = "1 01/15/07 Trans A -2500\n" + screens::emptyLedger;
const std::string monthlyBefore = "1 STO A -450\n" + screens::emptyMonthlyList;

std::string withDate(std::string line) {
  if (const auto at = line.find("DATE"); at != std::string::npos) line.replace(at, 4, ScreenTest::todayText());
  return line;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "end of input" as "EndOfInput", for the name of a row.
std::string camelCase(std::string_view words) {
  std::string name;
  bool capital = true;
  for (const char c : words) {
    if (c == ' ') {
      capital = true;
      continue;
    }
    name += capital ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    capital = false;
  }
  return name;
}

std::string rowName(const ::testing::TestParamInfo<SweepCase>& info) {
  return camelCase(promptName(info.param.prompt)) + "_" + camelCase(info.param.answer);
}

class BadInputSweep : public ScreenTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(BadInputSweep, EndsCleanlyAndChangesOnlyWhatASoundEntryWould) {
  const SweepCase& c = GetParam();
  const std::string& current = c.damaged == Damage::current ? currentDamaged : currentBefore;
  const std::string& monthlyList = c.damaged == Damage::monthly ? monthlyDamaged : monthlyBefore;
  folder.write("current.txt", current);
  folder.write("savings.txt", savingsBefore);
  folder.write("monthtrans.txt", monthlyList);

  const ProgramRun run = this->run(typedInput(c.prompt, c.answer));

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_TRUE(endsWith(run.output, screens::closing()));
  if (c.message) {
    EXPECT_NE(run.output.find(*c.message), std::string::npos);
  }
  const std::string added = withDate(c.addedLine);
  const bool monthly = c.prompt == Prompt::monthlyAmount;
  // A file the program changed is all its own writing, with its line ends.
  EXPECT_EQ(folder.read("current.txt"),
            monthly || added.empty() ? current : withProgramLineEnds(screens::withLine(currentBefore, added)));
  EXPECT_EQ(folder.read("monthtrans.txt"),
            !monthly || added.empty()
                ? monthlyList
                : withProgramLineEnds(screens::withLine(monthlyBefore, added, screens::emptyMonthlyList)));
  EXPECT_EQ(folder.read("savings.txt"), savingsBefore);
  // Only a change is recorded for undo.
  EXPECT_EQ(folder.listing(), added.empty() ? screens::programFiles : screens::programFilesWithHistory);
}

INSTANTIATE_TEST_SUITE_P(EveryBadAnswerAtEveryPrompt, BadInputSweep, ::testing::ValuesIn(sweep), rowName);

}  // namespace
